// The rows of the check file: one per finding of the syntax check, for spreadsheets and scripts
// (CSV, RFC 4180, UTF-8, CR LF line ends). Pure functions into a string; the file that holds
// them is the caller's.
//
// Columns: the line number, the item id, the notation, the rule's name, its severity ("error"
// or "warning"), the finding's position in code points, the text it covers, the rule's message
// in the user's language, and the suggested notation where the finding's fix is certain.
#ifndef UDCSPLIT_OUTPUT_CHECK_CSV_H_
#define UDCSPLIT_OUTPUT_CHECK_CSV_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "notation/check_rules.h"
#include "notation/syntax_check.h"

namespace udcsplit {

// The header row, with its line end; scripts read it, so it is never translated and only ever
// grows at its end.
inline constexpr std::string_view kCheckHeader =
    "line,id,notation,rule,severity,position,text,message,suggestion\r\n";

// The rules' messages in the language of the help, each translated once.
class CheckMessages {
 public:
  CheckMessages();
  std::string_view of(CheckRule rule) const { return texts_[static_cast<size_t>(rule)]; }

 private:
  std::array<std::string, kCheckRuleCount> texts_;
};

// Appends the rows of line `line`, whose item id is `id` (without the blank that ends it), and
// whose `notation` gave `result`; nothing when it has no finding.
// REQUIRES: `result` is CheckNotation's of `notation`, and `notation` is UTF-8.
void AppendCheckRows(std::string& out, int64_t line, std::string_view id, std::string_view notation,
                     const CheckResult& result, const CheckMessages& messages = CheckMessages());

// Appends the names of `result`'s rules in the order of their positions, separated by a blank
// (nothing when it has no finding): the table's column of the check, for a spreadsheet's filter.
void AppendRuleNames(std::string& out, const CheckResult& result);

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_CHECK_CSV_H_
