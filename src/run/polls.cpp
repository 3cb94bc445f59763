// The keyboard polls: what a waiting key, or a signal, does to the run.
#include "run/polls.h"

#include "run/run_error.h"

namespace udcsplit {
namespace {

// Takes the waiting key into `keyPressed`; true when there was one.
bool TakeKey(RunState& s) {
  if (const int signal = s.console->PendingSignal(); signal != 0) throw SignalExit{signal};
  s.keyPressed.clear();
  return s.console->TakeKey(s.keyPressed);
}

}  // namespace

void TakeKeyInScan(RunState& s) {
  if (TakeKey(s)) throw ImmediateExit{};
}

bool PollBetweenLines(RunState& s) {
  s.locationLabel = kPollLabel;
  if (!s.console->Attention() || !TakeKey(s)) return false;
  s.interrupted = true;
  return true;
}

}  // namespace udcsplit
