// Rows of the table, each cell quoted only when it must be.
#include "output/record_table.h"

#include <string>
#include <utility>

#include "output/csv_cell.h"

namespace udcsplit {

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
  for (const TableColumn& column : kLineColumns) {
    row_ += ',';
    row_.append(column.header);
  }
  out_.AppendLine(row_);
}

void RecordTable::WriteRow(const TableRow& row) {
  row_ = std::to_string(row.line);
  for (const std::string_view cell :
       {row.itemId, row.notation, row.component, row.kind, row.file}) {
    row_ += ',';
    AppendCsvCell(row_, cell);
  }
  if (marked()) {
    row_ += ',';
    AppendCsvCell(row_, row.mark);
  }
  for (const std::string_view cell : {row.check, row.sortKey, row.edition}) {
    row_ += ',';
    AppendCsvCell(row_, cell);
  }
  out_.AppendLine(row_);
}

}  // namespace udcsplit
