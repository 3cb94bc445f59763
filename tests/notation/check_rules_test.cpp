// The rule table's names are what scripts and spreadsheets filter by: each one distinct, in
// lower-case words joined by hyphens, and the first ones those the check was announced with.
#include "notation/check_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace udcsplit {
namespace {

TEST(CheckRules, NamesAreDistinctWordsJoinedByHyphens) {
  std::set<std::string_view> names;
  for (const CheckRuleRow& row : kCheckRules) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_EQ(row.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos)
        << row.name;
    EXPECT_NE(row.name.front(), '-') << row.name;
    EXPECT_NE(row.name.back(), '-') << row.name;
    EXPECT_NE(std::string_view(row.message), "") << row.name;
  }
}

TEST(CheckRules, PublishedNamesKeepTheirMeaning) {
  constexpr std::string_view kPublished[] = {
      "unbalanced-bracket", "unbalanced-quote",
      "typographic-sign",   "markup-entity",
      "blank-inside",       "decimal-comma",
      "letter-in-number",   "stray-point",
      "dangling-connector", "auxiliary-without-number",
      "foreign-character",  "empty-notation",
      "point-grouping",
  };
  ASSERT_GE(kCheckRuleCount, std::size(kPublished));
  for (size_t k = 0; k < std::size(kPublished); ++k) {
    EXPECT_EQ(kCheckRules[k].name, kPublished[k]);
    const Severity expected =
        kPublished[k] == "point-grouping" ? Severity::kWarning : Severity::kError;
    EXPECT_EQ(kCheckRules[k].severity, expected) << kPublished[k];
  }
  EXPECT_EQ(SeverityName(Severity::kError), "error");
  EXPECT_EQ(SeverityName(Severity::kWarning), "warning");
}

}  // namespace
}  // namespace udcsplit
