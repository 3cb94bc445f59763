// The record event of a component written.
#include "analysis/write_record.h"

namespace udcsplit {

void TellListener(const LineState& s, std::string_view component, RecordFile file) {
  std::string_view id = s.itemId.view();
  if (!id.empty() && id.back() == ' ') id.remove_suffix(1);
  RecordEvent event;
  event.line = s.lineNumber;
  event.itemId = id;
  event.notation = s.notation;
  event.component = component;
  event.kind = s.componentKind;
  event.file = file;
  event.reason = file == RecordFile::kProblems ? s.problemReason : ProblemReason::kNone;
  s.out.listener->RecordWritten(event);
}

}  // namespace udcsplit
