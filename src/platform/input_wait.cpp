// What a signal that cut a wait short means for the answer being read; see input_wait.h.
#include "platform/input_wait.h"

#include "platform/signals.h"

namespace udcsplit {

bool SignalWaiting() { return InterruptPending() || PendingTerminationSignal() != 0; }

std::optional<ReadOutcome> TakeSignalOutcome() {
  if (PendingTerminationSignal() != 0) return ReadOutcome::kSignal;
  if (TakeInterrupt()) return ReadOutcome::kInterrupt;
  return std::nullopt;
}

}  // namespace udcsplit
