// Rows of the table, held back where they wait for their mark.
#include "output/table_rows.h"

#include <utility>

#include "notation/check_rules.h"
#include "notation/filing_key.h"
#include "output/check_csv.h"

namespace udcsplit {

TableRows::TableRows(TableRowWriter& writer, std::string okName, std::string problemsName,
                     bool marked)
    : writer_(writer),
      okName_(std::move(okName)),
      problemsName_(std::move(problemsName)),
      marked_(marked) {}

void TableRows::LineRead(const LineEvent& line) {
  check_.clear();
  if (line.check != nullptr) AppendRuleNames(check_, *line.check);
  FilingKey(line.notation, sortKey_);
  edition_ = editionOf_ ? editionOf_(line.line) : std::string_view();
}

void TableRows::RecordWritten(const RecordEvent& event) {
  if (!marked_) {
    writer_.WriteRow({event.line,
                      event.itemId,
                      event.notation,
                      event.component,
                      KindName(event.kind),
                      FileName(event.file),
                      {},
                      check_,
                      sortKey_,
                      edition_});
    return;
  }
  waiting_.push_back({event.line, std::string(event.itemId), std::string(event.notation),
                      std::string(event.component), event.kind, event.file, check_, sortKey_,
                      std::string(edition_)});
}

void TableRows::WriteWaitingThrough(int64_t line, std::string_view mark) {
  while (!waiting_.empty() && waiting_.front().line <= line) {
    const Waiting& row = waiting_.front();
    writer_.WriteRow({row.line, row.itemId, row.notation, row.component, KindName(row.kind),
                      FileName(row.file), row.line == line ? mark : std::string_view(), row.check,
                      row.sortKey, row.edition});
    waiting_.pop_front();
  }
}

void TableRows::MarkLine(int64_t line, std::string_view mark) { WriteWaitingThrough(line, mark); }

}  // namespace udcsplit
