// Shared pieces of the handlers: the character scan over `rest` and the cuts after it.
#ifndef UDCSPLIT_ANALYSIS_SCAN_H_
#define UDCSPLIT_ANALYSIS_SCAN_H_

#include <algorithm>
#include <string_view>

#include "analysis/analyse_rest.h"
#include "analysis/line_state.h"
#include "analysis/scan_poll.h"
#include "analysis/write_record.h"
#include "base/text_rules.h"

namespace udcsplit {

// The counting scan: `pos` runs from `start` to `restLength`, as it stands when the scan starts,
// polling the keyboard first in every step, and stops at the first position whose character
// (kNoChar past the end of `rest`) satisfies `stop`. Returns whether it stopped; otherwise `pos`
// is one past the limit.
template <typename Stop>
bool ScanRest(LineState& s, int64_t start, Stop stop) {
  const int64_t limit = s.restLength;
  const std::string_view rest = s.rest;
  // The position lives in a register during the scan and reaches `pos` when the scan stops: a
  // key ends the program from the poll, and then nothing reads `pos` again.
  const int64_t inside = std::min(limit, Length(rest));
  const ScanPoll poll(s);
  int64_t pos = start;
  for (; pos <= inside; ++pos) {
    poll();
    if (stop(static_cast<unsigned char>(rest[static_cast<size_t>(pos - 1)]))) {
      s.pos = pos;
      return true;
    }
  }
  // Past the end of `rest`, up to the limit measured before the clean-up.
  for (; pos <= limit; ++pos) {
    poll();
    if (stop(kNoChar)) {
      s.pos = pos;
      return true;
    }
  }
  s.pos = pos;
  return false;
}

// Scans `rest` for its first ")" and stores the auxiliary up to and including it in `aux`.
// Without a ")" the auxiliary is the whole of `rest`. Returns whether a ")" closed it.
inline bool CutAtClosingParenthesis(LineState& s, Text& aux) {
  const bool closed = ScanRest(s, 1, [](int c) { return c == ')'; });
  Assign(aux, closed ? Left(s.rest, s.pos) : s.rest.view());
  return closed;
}

// Removes exactly `length` characters from the front of `rest`.
inline void CutFront(LineState& s, int64_t length) { KeepRight(s.rest, Length(s.rest) - length); }

// The end of a handler that logs the restart line before the next pass.
Next RestartOrEndLine(LineState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_SCAN_H_
