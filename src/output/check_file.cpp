// The rows of a line's findings, handed to the file whole.
#include "output/check_file.h"

#include "output/check_csv.h"

namespace udcsplit {

CheckFile::CheckFile(OutputStream& out, bool header) : out_(out) {
  if (header) out_.Append(kCheckHeader);
}

void CheckFile::LineRead(const LineEvent& line) {
  if (line.check == nullptr || line.check->findings.empty()) return;
  rows_.clear();
  AppendCheckRows(rows_, line.line, line.itemId, line.notation, *line.check, messages_);
  out_.Append(rows_);
}

}  // namespace udcsplit
