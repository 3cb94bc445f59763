// Rows of the table, each cell quoted only when it must be.
#include "output/record_table.h"

#include <string>
#include <utility>

namespace udcsplit {

void AppendCsvCell(std::string_view value, std::string& row) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    row.append(value);
    return;
  }
  row += '"';
  for (size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"')) {
    row.append(value.substr(0, quote + 1));
    row += '"';
    value.remove_prefix(quote + 1);
  }
  row.append(value);
  row += '"';
}

RecordTable::RecordTable(OutputStream& out, std::string okName, std::string problemsName,
                         bool header, bool marked)
    : TableRows(*this, std::move(okName), std::move(problemsName), marked), out_(out) {
  if (!header) return;
  row_.clear();
  for (const TableColumn& column : kTableColumns) {
    if (!row_.empty()) row_ += ',';
    row_.append(column.header);
  }
  if (marked) {
    row_ += ',';
    row_.append(kMarkColumn.header);
  }
  out_.AppendLine(row_);
}

void RecordTable::WriteRow(const TableRow& row) {
  row_ = std::to_string(row.line);
  for (const std::string_view cell :
       {row.itemId, row.notation, row.component, row.kind, row.file}) {
    row_ += ',';
    AppendCsvCell(cell, row_);
  }
  if (marked()) {
    row_ += ',';
    AppendCsvCell(row.mark, row_);
  }
  out_.AppendLine(row_);
}

}  // namespace udcsplit
