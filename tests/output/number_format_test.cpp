// Tests of the one number form of the console and the log: sign position, digits, one space.
#include "output/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace udcsplit {
namespace {

struct NumberCase {
  int64_t value;
  std::string form;
};

const NumberCase kNumberCases[] = {
    {0, " 0 "},
    {7, " 7 "},
    {9, " 9 "},
    {-9, "-9 "},
    {-10, "-10 "},
    {99, " 99 "},
    {12, " 12 "},
    {10, " 10 "},
    {100, " 100 "},
    {-1, "-1 "},
    {-12, "-12 "},
    {-100, "-100 "},
    {16777217, " 16777217 "},
    {1234567890123, " 1234567890123 "},
    {std::numeric_limits<int64_t>::max(), " 9223372036854775807 "},
    {std::numeric_limits<int64_t>::min() + 1, "-9223372036854775807 "},
    {std::numeric_limits<int64_t>::min(), "-9223372036854775808 "},
};

TEST(FormatNumber, WritesSignDigitsAndOneSpace) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    EXPECT_EQ(FormatNumber(c.value), c.form);
  }
}

TEST(FormatNumberInto, StaysInsideItsBuffer) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    // Guard bytes on both sides of a buffer of exactly the documented size.
    char buffer[kMaxNumberFormLength + 8];
    std::memset(buffer, '#', sizeof buffer);
    const int length = FormatNumberInto(buffer + 4, c.value);
    ASSERT_GE(length, 0);
    ASSERT_LE(length, kMaxNumberFormLength);
    EXPECT_EQ(std::string(buffer + 4, static_cast<size_t>(length)), c.form);
    EXPECT_EQ(std::string(buffer, 4), "####");
    EXPECT_EQ(std::string(buffer + 4 + kMaxNumberFormLength, 4), "####");
  }
}

// Counting up through every carry into a new digit, and jumps of every other kind: each form is
// the one a fresh conversion gives.
TEST(CounterForm, GivesTheFormOfEveryValueCountedOrNot) {
  CounterForm form;
  const auto check = [&](int64_t value) {
    ASSERT_EQ(form.Of(value), FormatNumber(value)) << "value " << value;
  };
  for (int64_t value = 1; value <= 120000; ++value) check(value);
  for (int64_t value :
       {int64_t{5}, int64_t{6}, int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{0}, int64_t{999999999},
        int64_t{1000000000}, int64_t{1000000001}, int64_t{99}, int64_t{100}}) {
    check(value);
  }
  const int64_t max = std::numeric_limits<int64_t>::max();
  for (int64_t value : {max - 2, max - 1, max, std::numeric_limits<int64_t>::min(), int64_t{1}}) {
    check(value);
  }
}

}  // namespace
}  // namespace udcsplit
