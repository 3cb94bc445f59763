// Tests of the analogy rules as the table gives them: the first rule that holds for chosen
// subjects, in table order, and single rules that an earlier one covers.
#include "analogy/analogy_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "analogy/analogy_index.h"

namespace udcsplit {
namespace {

// Subjects and the number of the first rule that holds for them, 0 when none does.
struct FirstRuleCase {
  std::string_view subject;
  int rule;
};

constexpr FirstRuleCase kFirstRuleCases[] = {
    // Equality with n equal to the literal's length: the subject begins with the literal.
    {"002", 7},
    {"002-05", 7},
    {"00", 0},
    {"0", 0},
    {"", 0},
    {"3.07(439)", 10},
    {"3.07", 10},
    {"3.0", 0},
    {"3-05", 9},
    {"3-0", 0},
    {"616-05", 138},
    {"616-051", 138},
    {"616-006", 0},
    {"615.032", 128},
    {"615.0321", 128},
    {"615.03", 0},
    {"629.422.1", 193},
    {"629.422.15", 193},
    {"669.", 311},
    {"669.1", 311},
    {"669", 0},
    {"745/749.04", 391},
    {"745/749.0", 0},
    {"621.41.01", 155},
    {"621.3(075)", 0},
    {"621.3", 0},
    // Equality with n larger than the literal: only the literal itself.
    {"561", 99},
    {"561.1", 0},
    {"561(075)", 0},
    {"542.8", 71},
    {"542.81", 0},
    {"542.8(075)", 0},
    {"62-403", 147},
    {"62-4031", 0},
    {"62-404", 148},
    {"62-404(075)", 0},
    // Ranges; the bounds are inclusive and compare the prefix, not the whole subject.
    {"-036.4", 3},
    {"-036.5", 3},
    {"-036.85", 3},
    {"-036.9", 0},
    {"-036.3", 0},
    {"-036.6'75", 1},
    {"-036.6'7", 3},
    {"-034", 2},
    {"-0345", 2},
    {"-037.2", 4},
    {"-039.6", 5},
    {"-03", 0},
    {"-0", 0},
    {"-05", 0},
    {"378.60", 54},
    {"378.685", 54},
    {"378.69", 54},
    {"378.691", 0},
    {"378.6", 0},
    {"562", 100},
    {"569.9", 100},
    {"56", 0},
    {"570", 0},
    {"621-1", 152},
    {"621-3", 152},
    {"621-4", 0},
    {"621-5", 153},
    {"621-", 0},
    {"621.9-1", 162},
    {"621.9-12", 162},
    {"621.9-2", 0},
    {"369.235.5", 32},
    {"677.027.625.14", 324},
    {"802/809-0", 415},
    {"809.1", 415},
    {"801", 0},
    {"810", 0},
    // Ranges whose two terms have different prefix lengths.
    {"541.08", 61},
    {"541.083", 61},
    {"541.0831", 61},
    {"541.084", 0},
    {"541.09", 0},
    {"541.07", 0},
    {"629.11.02", 188},
    {"629.11.098", 188},
    {"629.11.0985", 188},
    {"629.11.099", 0},
    {"629.11.1", 0},
    {"629.12.05", 190},
    {"908.", 421},
    {"908.9", 421},
    {"908.95", 421},
    {"908", 0},
    {"913.5", 422},
    {"913.1", 0},
    {"914", 423},
    {"919", 423},
    // Rule 424 is open upwards: every subject whose first three bytes are at or above "92.".
    {"92.", 424},
    {"92.5", 424},
    {"930", 424},
    {"940.1", 424},
    {"941", 424},
    {"999", 424},
    {"92", 0},
    {"A", 424},
    {"Duna", 424},
    // Bytes above 127 compare as unsigned values, above every digit.
    {"\xe9", 424},
    {"\x80", 424},
    {"9\xe9", 424},
    {"541.08\xe9", 0},
    {"378.6\xe9", 0},
    {"-036.\xe9", 0},
    // No literal begins with ".".
    {".", 0},
    {".00", 0},
    {".000.5", 0},
    {".004", 0},
};

TEST(FirstHoldingRule, FindsTheFirstRuleThatHoldsInListOrder) {
  for (const FirstRuleCase& c : kFirstRuleCases) {
    SCOPED_TRACE("subject \"" + std::string(c.subject) + "\"");
    EXPECT_EQ(FirstHoldingRule(c.subject) + 1, c.rule);
    EXPECT_EQ(AnyAnalogyRuleHolds(c.subject), c.rule != 0);
  }
}

// Rules that an earlier rule covers never come first, so they are looked at one by one.
struct SingleRuleCase {
  int rule;
  std::string_view subject;
  bool holds;
};

constexpr SingleRuleCase kSingleRuleCases[] = {
    {33, "369.235.1", true},
    {33, "369.235.5", true},
    {33, "369.235.8", true},
    {33, "369.235.9", false},
    {33, "369.235", false},
    {325, "677.027.625.14", true},
    {325, "677.027.625.145", true},
    {325, "677.027.625.1", false},
    {416, "802/809-0", true},
    {416, "802/809-05", true},
    {416, "802/809", false},
    {425, "931.5", true},
    {425, "935", true},
    {425, "939", true},
    {425, "939.1", false},
    {425, "939(075)", false},
    {425, "931.4", false},
    {426, "941", true},
    {426, "999.9", true},
    {426, "940", false},
    {426, "", false},
    {424, "", false},
    {7, "", false},
};

TEST(RuleHolds, ComparesThePrefixOfEachTerm) {
  for (const SingleRuleCase& c : kSingleRuleCases) {
    SCOPED_TRACE("rule " + std::to_string(c.rule) + ", subject \"" + std::string(c.subject) + "\"");
    EXPECT_EQ(RuleHolds(kAnalogyRules[static_cast<size_t>(c.rule - 1)], c.subject), c.holds);
  }
}

}  // namespace
}  // namespace udcsplit
