// The two keyboard polls of the line loop.
//
// ScanPoll runs at every step of every character scan, so its common case is one load of the
// console's attention flag. When a key is waiting it abandons the line: ImmediateExit takes the
// program straight to the exit prompt. PollBetweenLines runs after every line and tells the line
// loop whether the operator stopped the run. A pending SIGTERM or SIGHUP, seen by either poll,
// is thrown as SignalExit.
#ifndef UDCSPLIT_RUN_POLLS_H_
#define UDCSPLIT_RUN_POLLS_H_

#include <string_view>

#include "platform/console.h"
#include "run/run_state.h"

namespace udcsplit {

inline constexpr std::string_view kPollLabel = "megszakit\xf3 szubrutin";

// The slow half of the poll in a scan, out of line.
void TakeKeyInScan(RunState& s);

// The poll at every step of one scan. The console is looked up once, before the scan, so that a
// step costs the load of its attention flag alone.
class ScanPoll {
 public:
  explicit ScanPoll(RunState& s) : s_(s), console_(*s.console) {}
  void operator()() const {
    if (console_.Attention()) [[unlikely]] {
      TakeKeyInScan(s_);
    }
  }

 private:
  RunState& s_;
  const Console& console_;
};

// Sets `locationLabel`; returns true (and sets `interrupted`) when a key was waiting.
bool PollBetweenLines(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_POLLS_H_
