// Rows of the table, each cell quoted only when it must be.
#include "output/record_table.h"

#include <utility>

namespace udcsplit {
namespace {

constexpr std::string_view kHeader = "line,id,notation,component,kind,file";

}  // namespace

RecordTable::RecordTable(OutputStream& out, std::string okName, std::string problemsName,
                         bool header)
    : out_(out), okName_(std::move(okName)), problemsName_(std::move(problemsName)) {
  if (header) out_.AppendLine(kHeader);
}

void RecordTable::Cell(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out_.Append(value);
    return;
  }
  out_.Append('"');
  for (size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"')) {
    out_.Append(value.substr(0, quote + 1));
    out_.Append('"');
    value.remove_prefix(quote + 1);
  }
  out_.Append(value);
  out_.Append('"');
}

void RecordTable::RecordWritten(const RecordEvent& event) {
  out_.Append(std::to_string(event.line));
  out_.Append(',');
  Cell(event.itemId);
  out_.Append(',');
  Cell(event.notation);
  out_.Append(',');
  Cell(event.component);
  out_.Append(',');
  out_.Append(KindName(event.kind));
  out_.Append(',');
  Cell(event.file == RecordFile::kProcessed ? okName_ : problemsName_);
  out_.EndLine();
}

}  // namespace udcsplit
