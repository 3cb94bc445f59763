// The record event of a component written.
#include "analysis/write_record.h"

namespace udcsplit {

void TellListener(const LineState& s, std::string_view component, RecordFile file) {
  s.out.listener->RecordWritten(EventOf(s, component, file));
}

}  // namespace udcsplit
