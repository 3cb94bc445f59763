// What a waiting key, or a signal, does to a scan.
#include "analysis/scan_poll.h"

#include "base/run_exits.h"

namespace udcsplit {

bool TakeWaitingKey(RunState& s) {
  if (const int signal = s.console->PendingSignal(); signal != 0) throw SignalExit{signal};
  s.keyPressed.clear();
  return s.console->TakeKey(s.keyPressed);
}

void TakeKeyInScan(RunState& s) {
  if (TakeWaitingKey(s)) throw ImmediateExit{};
}

}  // namespace udcsplit
