// What a resumed run keeps of the options, checked against the option table itself: a row added
// later is kept or dropped as its row says, never silently lost.
#include "options/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "options/command_line.h"

namespace udcsplit {
namespace {

// Gives the field of `row` a value other than its default.
void SetAside(const OptionRow& row, Options& options) {
  std::visit(
      [&](auto field) {
        auto& value = options.*field;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) {
          value = true;
        } else if constexpr (std::is_same_v<Value, std::string>) {
          value = "675";  // a value every text option takes, --udc-field too
        } else if constexpr (std::is_same_v<Value, int64_t>) {
          value = 3;
        } else {
          value = InputFormat::kMarcXml;
        }
      },
      row.target);
}

bool SameField(const OptionRow& row, const Options& a, const Options& b) {
  return std::visit([&](auto field) { return a.*field == b.*field; }, row.target);
}

TEST(KeptArguments, EveryKeptRowComesBackAsItWasAndNoDroppedRowComesBack) {
  for (const OptionRow& row : OptionRows()) {
    SCOPED_TRACE(std::string(row.longName));
    Options set;
    SetAside(row, set);
    const std::vector<std::string> kept = KeptArguments(set);
    const CommandLine parsed = ParseArguments(kept);
    ASSERT_NE(parsed.action, CommandLine::Action::kUsageError) << parsed.problem;
    if (row.onResume == OnResume::kDropped) {
      EXPECT_TRUE(SameField(row, parsed.options, Options{}));
    } else {
      EXPECT_TRUE(SameField(row, parsed.options, set));
    }
  }
}

TEST(KeptArguments, TheFourAnswersAreKeptEvenAtTheirDefaultsAndNothingElseIs) {
  const std::vector<std::string> expected = {"--prefix=%", "--ok=OK.TXT", "--problems=PROBLEMS.TXT",
                                             "--log=NAPLO.TXT"};
  EXPECT_EQ(KeptArguments(Options{}), expected);
  Options empty;
  empty.prefix.clear();
  EXPECT_EQ(KeptArguments(empty).front(), "--prefix=");
}

}  // namespace
}  // namespace udcsplit
