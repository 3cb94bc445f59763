// What a waiting key, or a signal, does to a scan.
#include "analysis/scan_poll.h"

#include <string>

#include "base/run_exits.h"

namespace udcsplit {

bool TakeWaitingKey(RunState& s) {
  if (const int signal = s.console->PendingSignal(); signal != 0) throw SignalExit{signal};
  std::string key;  // which key it was does not matter
  return s.console->TakeKey(key);
}

void TakeKeyInScan(RunState& s) {
  if (TakeWaitingKey(s)) throw ImmediateExit{};
}

}  // namespace udcsplit
