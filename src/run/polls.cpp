// The poll between lines: what a waiting key, or a signal, does to the run.
#include "run/polls.h"

#include "analysis/scan_poll.h"

namespace udcsplit {

bool PollBetweenLines(RunState& s) {
  s.locationLabel = kPollLabel;
  if (!s.console->Attention() || !TakeWaitingKey(s)) return false;
  s.interrupted = true;
  return true;
}

}  // namespace udcsplit
