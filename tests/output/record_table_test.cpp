// The table of records: one row per record, every column, the kinds as the dispatch chose them,
// and the quoting that a spreadsheet needs.
#include "output/record_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/marc_run.h"

namespace udcsplit {
namespace {

using testing::MarcRunSettings;
using testing::RunMarc;

MarcRunSettings WithTable() {
  MarcRunSettings settings;
  settings.table = true;
  return settings;
}

TEST(RecordTable, OneRowPerRecordWithItsKindAndFile) {
  const std::string input =
      "000001 621.3(075)\r\n"
      "000002 94(439)\"1945/1956\"\r\n"
      "000003 616-006=111(=945.11)\r\n"
      "000004 929Kossuth.004-053.2\r\n";
  const std::string expected =
      "line,id,notation,component,kind,file,check,sort key,edition\r\n"
      "1,000001,621.3(075),621.3,main,OK,,6213!H075!C!C,\r\n"
      "1,000001,621.3(075),(075),form,OK,,6213!H075!C!C,\r\n"
      "2,000002,\"94(439)\"\"1945/1956\"\"\",94,main,PROBLEMS,,94!I439!C!K1945!B8043!C!C,\r\n"
      "2,000002,\"94(439)\"\"1945/1956\"\"\",(439),place,OK,,94!I439!C!K1945!B8043!C!C,\r\n"
      "2,000002,\"94(439)\"\"1945/1956\"\"\",\"\"\"1945/1956\"\"\",time,OK,,"
      "94!I439!C!K1945!B8043!C!C,\r\n"
      "3,000003,616-006=111(=945.11),616-006,main,PROBLEMS,,616!O006!G111!J94511!C!C,\r\n"
      "3,000003,616-006=111(=945.11),=111,language,OK,,616!O006!G111!J94511!C!C,\r\n"
      "3,000003,616-006=111(=945.11),(=945.11),ethnic,OK,,616!O006!G111!J94511!C!C,\r\n";
  EXPECT_EQ(RunMarc(input, WithTable()).table.substr(0, expected.size()), expected);
}

TEST(RecordTable, EveryKindIsNamed) {
  const std::string table = RunMarc(
                                "1 621.3\r\n2 (439)\r\n3 =111\r\n4 (=945.11)\r\n5 (075)\r\n"
                                "6 Kossuth\r\n7 -053.2\r\n8 .004\r\n9 \"19\"\r\n",
                                WithTable())
                                .table;
  std::string kinds;
  for (size_t at = table.find("\r\n") + 2; at < table.size(); at = table.find("\r\n", at) + 2) {
    const size_t end = table.find("\r\n", at);
    std::string row = table.substr(at, end - at);
    for (int cell = 0; cell < 4; ++cell) row = row.substr(row.find(',') + 1);
    kinds += row.substr(0, row.find(',')) + ";";
  }
  EXPECT_EQ(kinds, "main;place;language;ethnic;form;name;characteristic;point of view;time;");
}

// The last columns: the rules the line's notation breaks, in the order of their positions, and
// its filing-order key; a text input's rows have no edition.
TEST(RecordTable, TheLinesCheckAndSortKeyStandLast) {
  const std::string table = RunMarc("A1 62..1(075\r\n", WithTable()).table;
  EXPECT_NE(table.find(",stray-point unbalanced-bracket,"), std::string::npos) << table;
  EXPECT_EQ(table.substr(0, table.find("\r\n")),
            "line,id,notation,component,kind,file,check,sort key,edition");
}

TEST(RecordTable, CommasAndLineEndsAreQuoted) {
  const std::string table = RunMarc("b5 929 Hermanova, Ljuba\r\n", WithTable()).table;
  EXPECT_NE(table.find("1,b5,\"929 Hermanova, Ljuba\","), std::string::npos) << table;
}

}  // namespace
}  // namespace udcsplit
