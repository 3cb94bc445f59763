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
      "line,id,notation,component,kind,file\r\n"
      "1,000001,621.3(075),621.3,main,OK\r\n"
      "1,000001,621.3(075),(075),form,OK\r\n"
      "2,000002,\"94(439)\"\"1945/1956\"\"\",94,main,PROBLEMS\r\n"
      "2,000002,\"94(439)\"\"1945/1956\"\"\",(439),place,OK\r\n"
      "2,000002,\"94(439)\"\"1945/1956\"\"\",\"\"\"1945/1956\"\"\",time,OK\r\n"
      "3,000003,616-006=111(=945.11),616-006,main,PROBLEMS\r\n"
      "3,000003,616-006=111(=945.11),=111,language,OK\r\n"
      "3,000003,616-006=111(=945.11),(=945.11),ethnic,OK\r\n";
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
    const std::string row = table.substr(at, end - at);
    const size_t file = row.rfind(',');
    kinds += row.substr(row.rfind(',', file - 1) + 1, file - row.rfind(',', file - 1) - 1) + ";";
  }
  EXPECT_EQ(kinds, "main;place;language;ethnic;form;name;characteristic;point of view;time;");
}

TEST(RecordTable, CommasAndLineEndsAreQuoted) {
  const std::string table = RunMarc("b5 929 Hermanova, Ljuba\r\n", WithTable()).table;
  EXPECT_NE(table.find("1,b5,\"929 Hermanova, Ljuba\","), std::string::npos) << table;
}

}  // namespace
}  // namespace udcsplit
