// The record event of a component written.
#include "analysis/write_record.h"

namespace udcsplit {

void TellLineRead(LineState& s) {
  const RecordTap& tap = s.out.tap;
  std::string_view id = s.itemId.view();
  if (!id.empty() && id.back() == ' ') id.remove_suffix(1);
  if (tap.checks()) CheckNotation(s.notation, s.check);
  if (tap.findingsOnly() && s.check.findings.empty()) return;
  tap.TellLine({s.lineNumber, id, s.notation, tap.checks() ? &s.check : nullptr});
}

void TellTap(const LineState& s, std::string_view component, RecordFile file) {
  s.out.tap.Tell(EventOf(s, component, file));
}

}  // namespace udcsplit
