// Rows of the table, each cell quoted only when it must be.
#include "output/record_table.h"

#include <cstdint>
#include <utility>

#include "output/csv_cell.h"

namespace udcsplit {
namespace {

constexpr std::string_view kHeader = "line,id,notation,component,kind,file";
constexpr std::string_view kMarkHeader = ",written back";

}  // namespace

RecordTable::RecordTable(OutputStream& out, std::string okName, std::string problemsName,
                         bool header, bool marked)
    : out_(out),
      okName_(std::move(okName)),
      problemsName_(std::move(problemsName)),
      marked_(marked) {
  if (header) out_.AppendLine(kHeader, marked ? kMarkHeader : std::string_view());
}

void RecordTable::Cell(std::string_view value) { AppendCsvCell(row_, value); }

void RecordTable::Row(const RecordEvent& event) {
  row_ = std::to_string(event.line);
  row_ += ',';
  Cell(event.itemId);
  row_ += ',';
  Cell(event.notation);
  row_ += ',';
  Cell(event.component);
  row_ += ',';
  row_.append(KindName(event.kind));
  row_ += ',';
  Cell(event.file == RecordFile::kProcessed ? okName_ : problemsName_);
}

void RecordTable::RecordWritten(const RecordEvent& event) {
  Row(event);
  if (!marked_) {
    out_.AppendLine(row_);
    return;
  }
  waiting_.emplace_back(event.line, row_);
}

void RecordTable::WriteWaitingThrough(int64_t line, std::string_view mark) {
  while (!waiting_.empty() && waiting_.front().first <= line) {
    const auto& [rowLine, row] = waiting_.front();
    out_.Append(row);
    out_.Append(',');
    row_.clear();
    if (rowLine == line) Cell(mark);
    out_.AppendLine(row_);
    waiting_.pop_front();
  }
}

void RecordTable::MarkLine(int64_t line, std::string_view mark) { WriteWaitingThrough(line, mark); }

void RecordTable::Finish() { WriteWaitingThrough(INT64_MAX, {}); }

}  // namespace udcsplit
