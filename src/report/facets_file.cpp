// Gathering a record's lines into its facets, and writing it at its last line.
#include "report/facets_file.h"

#include "notation/check_rules.h"

namespace udcsplit {

void FacetsFile::Piece(marc::InputPiece&& piece) {
  if (!piece.readable || piece.lineCount == 0) return;
  records_.push_back({piece.firstLine, piece.firstLine + piece.lineCount - 1, piece.edition});
}

void FacetsFile::LineRead(const LineEvent& line) {
  // A line of the MARC record last read belongs to it; any other line is a record of its own.
  while (!records_.empty() && records_.front().last < line.line) records_.pop_front();
  const bool inRecord = !records_.empty() && records_.front().first <= line.line;
  if (open_ && line.line > recordLast_) Finish();
  if (!open_) {
    record_.Start(line.itemId);
    open_ = true;
    recordLast_ = inRecord ? records_.front().last : line.line;
    if (inRecord) {
      for (const auto& [name, value] : records_.front().edition) record_.AddEdition(name, value);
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
