// A check file's rows, a line's cells again on every row of its findings.
#include "output/check_csv.h"

#include "notation/check_rules.h"
#include "output/csv_cell.h"
#include "platform/translation.h"

namespace udcsplit {

CheckMessages::CheckMessages() {
  for (const CheckRuleRow& row : kCheckRules) {
    texts_[static_cast<size_t>(row.rule)] = TranslateForFile(row.message);
  }
}

void AppendCheckRows(std::string& out, int64_t line, std::string_view id, std::string_view notation,
                     const CheckResult& result, const CheckMessages& messages) {
  for (const Finding& finding : result.findings) {
    const CheckRuleRow& row = RowOf(finding.rule);
    out += std::to_string(line);
    out += ',';
    AppendCsvCell(out, id);
    out += ',';
    AppendCsvCell(out, notation);
    out += ',';
    out += row.name;
    out += ',';
    out += SeverityName(row.severity);
    out += ',';
    out += std::to_string(finding.position);
    out += ',';
    AppendCsvCell(out, finding.text);
    out += ',';
    AppendCsvCell(out, messages.of(finding.rule));
    out += ',';
    if (finding.fixed) AppendCsvCell(out, result.suggestion);
    out += "\r\n";
  }
}

void AppendRuleNames(std::string& out, const CheckResult& result) {
  for (size_t k = 0; k < result.findings.size(); ++k) {
    if (k > 0) out += ' ';
    out += RowOf(result.findings[k].rule).name;
  }
}

}  // namespace udcsplit
