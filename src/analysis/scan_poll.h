// The key poll at every step of a character scan.
//
// Its common case is one load of the console's attention flag, which the console raises when a
// key or a signal may be waiting. When a key is waiting the line is abandoned: ImmediateExit
// takes the program straight to the exit prompt. A pending SIGTERM or SIGHUP is thrown as
// SignalExit.
#ifndef UDCSPLIT_ANALYSIS_SCAN_POLL_H_
#define UDCSPLIT_ANALYSIS_SCAN_POLL_H_

#include "analysis/line_state.h"
#include "platform/console.h"

namespace udcsplit {

// Takes the waiting key; true when there was one. Throws SignalExit for a
// pending SIGTERM or SIGHUP.
bool TakeWaitingKey(Console& console);

// The slow half of the poll in a scan, out of line.
void TakeKeyInScan(LineState& s);

// The poll at every step of one scan. The console is looked up once, before the scan, so that a
// step costs the load of its attention flag alone.
class ScanPoll {
 public:
  explicit ScanPoll(LineState& s) : s_(s), console_(*s.console) {}
  void operator()() const {
    if (console_.Attention()) [[unlikely]] {
      TakeKeyInScan(s_);
    }
  }

 private:
  LineState& s_;
  const Console& console_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_SCAN_POLL_H_
