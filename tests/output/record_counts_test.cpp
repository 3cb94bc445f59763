// Counting main-table numbers by their first two digits.
#include "output/record_counts.h"

#include <gtest/gtest.h>

#include <string_view>

namespace udcsplit {
namespace {

using namespace std::string_view_literals;

// Bytes that are no digit, the high half of the byte values and NUL among them, and numbers
// shorter than two characters, go to the no-digit cells.
TEST(RecordCounts, MainNumbersGoToTheCellOfTheirFirstTwoDigits) {
  struct Case {
    std::string_view component;
    size_t first, second;
  } const cases[] = {
      {"62", 6, 2},
      {"621.3", 6, 2},
      {"5(058)", 5, kNoDigit},
      {"3", 3, kNoDigit},
      {"", kNoDigit, kNoDigit},
      {"a12", kNoDigit, 1},
      {"\0"
       "1"sv,
       kNoDigit, 1},
      {"9\xb5", 9, kNoDigit},
      {"\xc2\xb9"
       "1",
       kNoDigit, kNoDigit},
      {"/0", kNoDigit, 0},
      {":9", kNoDigit, 9},
  };
  for (const Case& c : cases) {
    RecordCounts counts;
    counts.MainNumber(c.component, RecordFile::kProblems);
    EXPECT_EQ(counts.mainNumbers[c.first][c.second][IndexOf(RecordFile::kProblems)], 1)
        << c.component;
    EXPECT_EQ(counts.ClassNumbers(c.first)[IndexOf(RecordFile::kProblems)], 1) << c.component;
  }
}

}  // namespace
}  // namespace udcsplit
