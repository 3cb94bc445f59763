// Escaping, translation and number forms of the HTML report.
#include "report/html_page.h"

#include "report/report_text.h"
#include "report/text_forms.h"

namespace udcsplit {

// A mark goes in wherever the digits still to come are a multiple of three: in 1234567 before the
// 2 (six left) and before the 5 (three left). The test for k > 0 keeps a mark from standing in
// front of "123", and the sign is kept out of the count.
std::string GroupedNumber(int64_t value) {
  constexpr std::string_view kGroupMark = "\xE2\x80\xAF";  // U+202F NARROW NO-BREAK SPACE
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string grouped = value < 0 ? "-" : "";
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped.append(kGroupMark);
    grouped.push_back(digits[k]);
  }
  return grouped;
}

void HtmlPage::Text(std::string_view text) { AppendHtmlText(out_, text); }

void HtmlPage::PlainText(std::string_view text) { AppendHtmlText(out_, text, HtmlPlace::kPlain); }

// Compares addresses, not characters: the same text at another address is simply translated again.
// The pointers are kept, so `english` has to outlive the page, as a constant does.
const char* HtmlPage::Translate(const char* english) {
  for (const auto& [text, translation] : translated_) {
    if (text == english) return translation;
  }
  return translated_.emplace_back(english, translate_(english)).second;
}

void HtmlPage::Say(const char* english) { AppendHtmlText(out_, Translate(english)); }

// The search goes on in the translation after each placeholder, so a "%s" inside a value is
// written as it stands. Values go in by position; surplus values are dropped and surplus
// placeholders stay in the text.
void HtmlPage::SayWith(const char* english, std::initializer_list<std::string_view> values) {
  const std::string_view text = Translate(english);
  size_t from = 0;
  for (const std::string_view value : values) {
    const size_t at = text.find("%s", from);
    if (at == std::string_view::npos) break;
    AppendHtmlText(out_, text.substr(from, at - from));
    AppendHtmlText(out_, value);
    from = at + 2;
  }
  AppendHtmlText(out_, text.substr(from));
}

// Works in half tenths to round without floating point: 1 of 16 gives 2000 / 16 = 125, then 126 /
// 2 = 63 tenths, written as 6.3%.
void HtmlPage::Share(int64_t part, int64_t whole) {
  if (whole <= 0) return;
  // Tenths of a per cent, rounded half up.
  const int64_t tenths = (part * 2000 / whole + 1) / 2;
  out_.Append(GroupedNumber(tenths / 10));
  AppendHtmlText(out_, Translate(report_text::kDecimalMark));
  out_.Append(static_cast<char>('0' + tenths % 10));
  out_.Append('%');
}

// `open` and `close` are written unescaped and need not balance: a caller may open a section with
// its heading and close only the heading here.
void HtmlPage::Element(std::string_view open, const char* english, std::string_view close) {
  out_.Append(open);
  Say(english);
  out_.Append(close);
}

}  // namespace udcsplit
