// The check file's rows: the header, one row per finding with every column, the suggestion only
// where the finding's fix is certain, and the quoting a spreadsheet needs.
#include "output/check_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "notation/syntax_check.h"

namespace udcsplit {
namespace {

std::string RowsOf(int64_t line, std::string_view id, std::string_view notation) {
  CheckResult result;
  CheckNotation(notation, result);
  std::string out;
  AppendCheckRows(out, line, id, notation, result);
  return out;
}

TEST(CheckCsv, HeaderNamesTheColumns) {
  EXPECT_EQ(kCheckHeader, "line,id,notation,rule,severity,position,text,message,suggestion\r\n");
}

TEST(CheckCsv, OneRowPerFindingWithTheSuggestionWhereItsFixIsCertain) {
  EXPECT_EQ(RowsOf(7, "000007", "94(678)“1964"),
            "7,000007,94(678)“1964,typographic-sign,error,8,“,"
            "a typographic sign stands where the UDC has a sign of its own,\"94(678)\"\"1964\"\r\n"
            "7,000007,94(678)“1964,unbalanced-quote,error,8,“,a quotation mark has no pair,\r\n");
  EXPECT_EQ(RowsOf(12, "b,12", "62.13"),
            "12,\"b,12\",62.13,point-grouping,warning,1,62,"
            "the points do not stand after every third digit of the number,\r\n");
}

TEST(CheckCsv, QuotesNotationsTextsAndSuggestions) {
  EXPECT_EQ(RowsOf(3, "000003", "14(100)&quot;04/14&quot;"),
            "3,000003,14(100)&quot;04/14&quot;,markup-entity,error,8,&quot;,"
            "markup is left in the text instead of the sign it stands for,"
            "\"14(100)\"\"04/14\"\"\"\r\n"
            "3,000003,14(100)&quot;04/14&quot;,markup-entity,error,19,&quot;,"
            "markup is left in the text instead of the sign it stands for,"
            "\"14(100)\"\"04/14\"\"\"\r\n");
  EXPECT_EQ(
      RowsOf(4, "000004", "94(439)\"1945"),
      "4,000004,\"94(439)\"\"1945\",unbalanced-quote,error,8,\"\"\"\",a quotation mark has no "
      "pair,\r\n");
  EXPECT_EQ(RowsOf(5, "000005", "693,62:699.844"),
            "5,000005,\"693,62:699.844\",decimal-comma,error,4,\",\","
            "a comma stands where the UDC writes a point,693.62:699.844\r\n");
}

TEST(CheckCsv, ALineWithoutFindingsHasNoRow) { EXPECT_EQ(RowsOf(1, "000001", "621.3(075)"), ""); }

TEST(CheckCsv, RuleNamesInTheOrderOfTheirPositions) {
  CheckResult result;
  std::string out = "x,";
  CheckNotation("94(678)“1964", result);
  AppendRuleNames(out, result);
  EXPECT_EQ(out, "x,typographic-sign unbalanced-quote");
  out.clear();
  CheckNotation("621.3(075)", result);
  AppendRuleNames(out, result);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace udcsplit
