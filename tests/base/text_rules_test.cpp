// Tests of the text rules' run-time errors: each is raised where it belongs, and a text one
// byte shorter than the longest still fits.
#include "base/text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/run_error.h"
#include "support/run_errors.h"

namespace udcsplit {
namespace {

using udcsplit::testing::ErrorOf;

TEST(TextRules, RaiseTheirRunTimeErrors) {
  const std::string longest(static_cast<size_t>(kMaxTextLength), 'x');
  Text text = "abc";
  EXPECT_EQ(ErrorOf([&] { Left(text, -1); }), kErrorBadCount);
  EXPECT_EQ(ErrorOf([&] { KeepRight(text, -1); }), kErrorBadCount);
  EXPECT_EQ(ErrorOf([&] { CharAt(text, 0); }), kErrorBadCount);
  EXPECT_EQ(CharAt(text, 4), kNoChar);
  EXPECT_EQ(ErrorOf([&] { Join(text, std::string_view(longest).substr(1), "y"); }), 0);
  EXPECT_EQ(text.size(), longest.size());
  EXPECT_EQ(ErrorOf([&] { Join(text, longest, "y"); }), kErrorTextTooLong);
  text = "y";
  EXPECT_EQ(ErrorOf([&] { Prepend(text, longest); }), kErrorTextTooLong);
  EXPECT_EQ(text, "y");
}

}  // namespace
}  // namespace udcsplit
