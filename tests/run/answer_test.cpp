// Taking an answer from the typed line, and the number a start-line answer stands for.
#include "run/answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace udcsplit {
namespace {

using namespace std::string_view_literals;

struct AnswerCase {
  std::string_view line;
  std::string_view answer;
};

TEST(TakeAnswer, TakesOneItemFromTheTypedLine) {
  const AnswerCase cases[] = {
      // Empty and blank lines give the empty answer.
      {"", ""},
      {" ", ""},
      {"    ", ""},
      {"\t", ""},
      {"\n", ""},
      {" \t\n \t", ""},
      // Leading spaces, tabs and line feeds are skipped.
      {"abc", "abc"},
      {"   abc", "abc"},
      {"\tabc", "abc"},
      {"\nabc", "abc"},
      {" \t\n abc", "abc"},
      // Trailing blanks of an unquoted answer stay in it.
      {"abc  ", "abc  "},
      {"  abc \t", "abc \t"},
      {"0 ", "0 "},
      {"a b c", "a b c"},
      // An unquoted answer ends at the first comma.
      {"a,b", "a"},
      {"abc ,def", "abc "},
      {"0,x", "0"},
      {",abc", ""},
      {"  ,abc", ""},
      {"a,b,c", "a"},
      // A double quote after the blanks starts a quoted answer: commas and blanks are kept, and
      // whatever follows the closing quote is dropped.
      {"\"a,b\"", "a,b"},
      {"\"  a b \"", "  a b "},
      {"  \"x y\"  rest", "x y"},
      {"\"ab\"cd,ef", "ab"},
      {"\"\"", ""},
      {"\"\"abc", ""},
      {"\"0\"", "0"},
      // Without a closing quote the answer runs to the end of the line.
      {"\"abc", "abc"},
      {"\"a,b  ", "a,b  "},
      {"\"", ""},
      // A quote that is not the first character is an ordinary byte.
      {"a\"b\"", "a\"b\""},
      {"a\"b,c\"", "a\"b"},
      // Other bytes are taken as they are.
      {"INPUT.TXT", "INPUT.TXT"},
      {"%", "%"},
      {"\xA0\xF3", "\xA0\xF3"},
      {" 0", "0"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line [" << std::string(c.line) << "]");
    EXPECT_EQ(TakeAnswer(c.line), std::string(c.answer));
  }
}

TEST(TakeAnswer, KeepsEveryByteOfALongAnswer) {
  const std::string line = "  " + std::string(255, 'x');
  EXPECT_EQ(TakeAnswer(line), std::string(255, 'x'));
}

struct NumberCase {
  std::string_view text;
  double value;
};

TEST(StartLineValue, ReadsTheNumberAtTheBeginning) {
  const NumberCase cases[] = {
      {"1", 1},
      {"2.5", 2.5},
      {"00", 0},
      {"0", 0},
      {"007", 7},
      {"-3", -3},
      {"+4", 4},
      {"1e3", 1000},
      {"1E3", 1000},
      {"1.5E+2", 150},
      {"2.5e-1", 0.25},
      {"12abc", 12},
      {"3 4", 3},
      {"1.2.3", 1.2},
      {"2,5", 2},
      {".5", 0.5},
      {"5.", 5},
      {"5.x", 5},
      // An exponent without digits is not part of the number.
      {"1e", 1},
      {"1e+", 1},
      {"1E-x", 1},
      {"7e3x", 7000},
      {"99999999999999999999", 1e20},
      {"123456789", 123456789},
      // Texts that do not begin with a number.
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"e3", 0},
      {"x12", 0},
      // Only decimal notation counts.
      {"0x10", 0},
      {"inf", 0},
      {"infinity", 0},
      {"nan", 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "text [" << std::string(c.text) << "]");
    EXPECT_DOUBLE_EQ(StartLineValue(c.text), c.value);
  }
}

TEST(StartLineValue, HugeValuesStayBeyondEveryLineNumber) {
  // A start line too large for any count skips every line; a hugely negative one skips none.
  const std::string_view huge[] = {"1e400", "1e39", "340282366920938463463374607431768211457",
                                   std::string_view("9999999999999999999999999999999999999999"
                                                    "99999999999999999999999999999999999999")};
  for (std::string_view text : huge) {
    SCOPED_TRACE(::testing::Message() << "text [" << std::string(text) << "]");
    const double value = StartLineValue(text);
    EXPECT_FALSE(std::isnan(value));
    EXPECT_GT(value, 1e38);
    EXPECT_LT(StartLineValue("-" + std::string(text)), -1e38);
  }
}

}  // namespace
}  // namespace udcsplit
