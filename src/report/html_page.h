// The writer of the HTML report's markup: the program's own markup as it is, the files' texts
// escaped (text_forms.h), the report's texts translated and escaped, and numbers in the page's
// forms (digits grouped by narrow no-break spaces, shares with the translated decimal mark).
#ifndef UDCSPLIT_REPORT_HTML_PAGE_H_
#define UDCSPLIT_REPORT_HTML_PAGE_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/output_stream.h"

namespace udcsplit {

// Gives the translation of an English text of the report (platform/translation.h's Translate,
// or a stand-in in tests).
using Translator = const char* (*)(const char* english);

// `value` with its digits in groups of three: "1 234 567", the groups apart by U+202F.
std::string GroupedNumber(int64_t value);

class HtmlPage {
 public:
  HtmlPage(OutputStream& out, Translator translate) : out_(out), translate_(translate) {}

  // The program's own markup, written as it is.
  void Markup(std::string_view markup) { out_.Append(markup); }
  // A text from the files or the run, escaped.
  void Text(std::string_view text);
  // The same where no markup may stand: in an attribute value or the page's title.
  void PlainText(std::string_view text);
  // The translation of `english`, escaped.
  void Say(const char* english);
  // The translation of `english` with each %s replaced by the next value, all of it escaped.
  void SayWith(const char* english, std::initializer_list<std::string_view> values);
  void Number(int64_t value) { out_.Append(GroupedNumber(value)); }
  // `part` of `whole` in per cent with one decimal: "12.5%"; nothing when `whole` is 0.
  void Share(int64_t part, int64_t whole);

  // <tag attributes>translated text</tag>
  void Element(std::string_view open, const char* english, std::string_view close);

  // The translation of `english`, looked up once per page: the list of problems says the same
  // few texts a thousand times.
  const char* Translate(const char* english);

 private:
  OutputStream& out_;
  Translator translate_;
  std::vector<std::pair<const char*, const char*>> translated_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_HTML_PAGE_H_
