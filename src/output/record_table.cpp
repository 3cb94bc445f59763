// Rows of the table, each cell quoted only when it must be.
#include "output/record_table.h"

#include "base/run_state.h"

namespace udcsplit {
namespace {

constexpr std::string_view kHeader = "line,id,notation,component,kind,file";

}  // namespace

RecordTable::RecordTable(OutputStream& out) : out_(out) { out_.AppendLine(kHeader); }

void RecordTable::LineStarts(const RunState& s) {
  std::string_view id = s.itemId.view();
  if (!id.empty() && id.back() == ' ') id.remove_suffix(1);
  id_.assign(id);
  notation_.assign(s.rest.view());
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

void RecordTable::RecordWritten(const RunState& s, RecordFile file) {
  // outRecord is the item id, the prefix mark and the component.
  std::string_view component = s.outRecord.view();
  component.remove_prefix(std::min(component.size(), s.itemId.size() + s.prefixMark.size()));
  out_.Append(std::to_string(s.lineNumber));
  out_.Append(',');
  Cell(id_);
  out_.Append(',');
  Cell(notation_);
  out_.Append(',');
  Cell(component);
  out_.Append(',');
  out_.Append(KindName(s.componentKind));
  out_.Append(',');
  Cell(file == RecordFile::kProcessed ? s.okFileName : s.problemsFileName);
  out_.EndLine();
}

}  // namespace udcsplit
