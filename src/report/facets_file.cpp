// Gathering a record's lines into its facets, and writing it at its last line.
#include "report/facets_file.h"

#include <utility>

#include "notation/check_rules.h"

namespace udcsplit {

void FacetsFile::Watch(const marc::InputPiece& piece) { records_.Watch(piece); }

void FacetsFile::LineRead(const LineEvent& line) {
  // A line of a MARC record read belongs to it; any other line is a record of its own.
  const marc::RecordEditions::Record* record = records_.RecordOf(line.line);
  if (open_ && line.line > recordLast_) Finish();
  if (!open_) {
    record_.Start(line.itemId);
    open_ = true;
    recordLast_ = record != nullptr ? record->last : line.line;
    if (record != nullptr) {
      for (const auto& [name, value] : record->edition) record_.AddEdition(name, value);
    }
  }
  record_.AddNotation(line.notation);
  if (line.check != nullptr) {
    for (const Finding& finding : line.check->findings) record_.AddCheck(RowOf(finding.rule).name);
  }
}

void FacetsFile::RecordWritten(const RecordEvent& event) {
  if (open_) record_.AddComponent(event.kind, event.component);
}

void FacetsFile::LineAnalysed(int64_t line) {
  if (open_ && line >= recordLast_) Finish();
}

void FacetsFile::Finish() {
  if (!open_) return;
  open_ = false;
  record_.WriteLine(out_);
}

}  // namespace udcsplit
