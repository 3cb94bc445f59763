// The files' texts in the forms of the report and the spreadsheet: what is valid UTF-8, and
// every escape of JSON, HTML and xlsx cells, stray bytes among them.
#include "report/text_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/hex.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using testing::MemorySink;

template <typename Append>
std::string Written(Append append, std::string_view text) {
  std::string bytes;
  {
    OutputStream out(std::make_unique<MemorySink>(&bytes));
    append(out, text);
    out.Close();
  }
  return bytes;
}

TEST(Utf8SequenceLength, ValidAndInvalidSequences) {
  const struct {
    std::string bytes;
    size_t length;
  } cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},          // e acute
      {"\xC5\x91z", 2},         // o double acute, then more
      {"\xE2\x80\xAF", 3},      // narrow no-break space
      {"\xF0\x9F\x93\x9A", 4},  // books
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\x80", 0},              // a continuation byte alone
      {"\xF5", 0},              // Latin-2 o double acute
      {"\xC0\xAF", 0},          // overlong /
      {"\xE0\x80\xAF", 0},      // overlong /
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xE2\x80", 0},          // cut short
      {"\xC3"
       "a",
       0},  // not followed by a continuation byte
      {"\xFF", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8SequenceLength(c.bytes), c.length) << testing::Hex(c.bytes);
  }
}

TEST(AppendJsonString, EscapesWhatJsonNeedsAndKeepsByteValues) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"621.3(075)", R"j("621.3(075)")j"},
      {"94(439)\"1945/1956\"", R"j("94(439)\"1945/1956\"")j"},
      {"a\\b", R"j("a\\b")j"},
      {"\t\r\n\x01\x1F\x7F", "\"\\t\\r\\n\\u0001\\u001F\x7F\""},
      {"K\xC5\x91r\xC3\xB6s", "\"K\xC5\x91r\xC3\xB6s\""},  // UTF-8 as it is
      {"K\xF5r\xF6s", R"j("K\u00F5r\u00F6s")j"},           // Latin-2 bytes keep their values
      {"\xE2\x80 x", R"j("\u00E2\u0080 x")j"},             // a cut sequence
      {std::string("a\0b", 3), R"j("a\u0000b")j"},
      {"", R"j("")j"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(AppendJsonString, c.text), c.json) << testing::Hex(c.text);
  }
}

TEST(AppendHtmlText, EscapesMarkupAndShowsWhatCannotBeShown) {
  const struct {
    std::string text;
    std::string html;
  } cases[] = {
      {"621.3(075)", "621.3(075)"},
      {"<script>&'\"", "&lt;script&gt;&amp;&#39;&quot;"},
      {"=111", "=111"},
      {"K\xC5\x91r\xC3\xB6s", "K\xC5\x91r\xC3\xB6s"},
      {"K\xF5r", "K<span class=\"byte\" title=\"0xF5\">F5</span>r"},
      {"a\tb\x7F",
       "a<span class=\"byte\" title=\"0x09\">09</span>b<span class=\"byte\" "
       "title=\"0x7F\">7F</span>"},
      {std::string("\0", 1), "<span class=\"byte\" title=\"0x00\">00</span>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written([](OutputStream& out, std::string_view text) { AppendHtmlText(out, text); },
                      c.text),
              c.html)
        << testing::Hex(c.text);
  }
}

TEST(AppendHtmlText, WhereNoMarkupMayStandWhatCannotBeShownIsReplaced) {
  EXPECT_EQ(Written([](OutputStream& out,
                       std::string_view text) { AppendHtmlText(out, text, HtmlPlace::kPlain); },
                    "a<\xF5\tb"),
            "a&lt;\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
}

TEST(XlsxCellText, GivesUtf8WithoutNulAndEscapesWhatExcelWouldRead) {
  const struct {
    std::string text;
    std::string cell;
  } cases[] = {
      {"(439)", "(439)"},
      {"=111", "=111"},
      {"K\xC5\x91r\xC3\xB6s", "K\xC5\x91r\xC3\xB6s"},
      {"K\xF5r", "K\xC3\xB5r"},  // the Latin-1 character of the byte
      {std::string("a\0b\x01", 4), "a_x0000_b_x0001_"},
      {"tab\tand\r\nline", "tab\tand\r\nline"},
      {"_x0041_", "_x005F_x0041_"},  // Excel would read the text as "A"
      {"_x004_ _xyz", "_x004_ _xyz"},
  };
  std::string cell = "left from before";
  for (const auto& c : cases) {
    XlsxCellText(c.text, cell);
    EXPECT_EQ(cell, c.cell) << testing::Hex(c.text);
  }
}

}  // namespace
}  // namespace udcsplit
