// What a waiting key, or a signal, does to a scan.
#include "analysis/scan_poll.h"

#include <string>

#include "base/run_exits.h"

namespace udcsplit {

bool TakeWaitingKey(Console& console) {
  if (const int signal = console.PendingSignal(); signal != 0) throw SignalExit{signal};
  std::string key;  // which key it was does not matter
  return console.TakeKey(key);
}

void TakeKeyInScan(LineState& s) {
  if (TakeWaitingKey(*s.console)) throw ImmediateExit{};
}

}  // namespace udcsplit
