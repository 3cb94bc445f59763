// The record event of a component written.
#include "analysis/write_record.h"

namespace udcsplit {

void TellTap(const LineState& s, std::string_view component, RecordFile file) {
  s.out.tap.Tell(EventOf(s, component, file));
}

}  // namespace udcsplit
