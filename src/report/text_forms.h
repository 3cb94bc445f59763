// The texts of the files (item ids, notations, components, file names) in the forms that the
// report and the spreadsheet table need: a JSON string, HTML text, an xlsx cell.
//
// The files' texts are bytes in whatever set the catalogue used, mostly UTF-8; they are shown as
// they are. Valid UTF-8 passes unchanged. A byte that is not part of valid UTF-8 (a Latin-2 or
// code page 852 letter, a cut sequence, an overlong form, a surrogate) cannot be shown as
// itself in a UTF-8 document, so it keeps its value where the form allows: JSON and xlsx take it
// as the Latin-1 character of that value (JSON as the escape \u00XX, so that a script reads the
// byte's value back), and HTML shows the value in hex in a box, so that a person sees that the
// file holds a byte of another set there (a control character too).
#ifndef UDCSPLIT_REPORT_TEXT_FORMS_H_
#define UDCSPLIT_REPORT_TEXT_FORMS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output/output_stream.h"

namespace udcsplit {

// The length of the valid UTF-8 sequence at the start of `bytes` (1 to 4), or 0 when its first
// byte begins none: a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF or a sequence cut short. REQUIRES: `bytes` is not empty.
size_t Utf8SequenceLength(std::string_view bytes);

// `text` as a JSON string, quotes included: `"` and `\` escaped, control characters as \n, \r,
// \t or \u00XX, stray bytes as \u00XX.
void AppendJsonString(OutputStream& out, std::string_view text);

// Where HTML text stands: in an element's content, or where no markup may stand (an attribute
// value, the page's title).
enum class HtmlPlace : uint8_t { kText, kPlain };

// `text` as HTML: & < > " ' as character references; control characters and stray bytes, which
// a page cannot show as themselves, as their value in hex in a box
// (<span class="byte" title="0xXX">XX</span>), or as U+FFFD where no markup may stand.
void AppendHtmlText(OutputStream& out, std::string_view text, HtmlPlace place = HtmlPlace::kText);

// Sets `cell` to `text` as libxlsxwriter takes a string cell: UTF-8 with no NUL byte. Stray bytes
// become their Latin-1 characters; the control characters that XML cannot hold become Excel's
// escape _xHHHH_, and an underscore that would begin such an escape is escaped itself
// (_x005F_), so that a spreadsheet shows every text as the file holds it.
void XlsxCellText(std::string_view text, std::string& cell);

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_TEXT_FORMS_H_
