// The flags of the handled signals; see signal_flags.h and signals.h.
#include "platform/signal_flags.h"

#include <atomic>

#include "platform/signals.h"

namespace udcsplit {
namespace {

// An atomic that used a lock could deadlock when a handler interrupts the thread holding it.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

std::atomic<int> terminationSignal{0};
std::atomic<bool> interruptPending{false};
std::atomic<std::atomic<bool>*> attentionFlag{nullptr};

}  // namespace

void NoteInterrupt() { interruptPending.store(true); }

void NoteTermination(int signal) {
  int none = 0;
  // Succeeds only while the value is 0: after 15 is stored, a later 1 changes nothing.
  terminationSignal.compare_exchange_strong(none, signal);
}

void RaiseSignalAttention() {
  std::atomic<bool>* flag = attentionFlag.load();
  if (flag != nullptr) flag->store(true);
}

int PendingTerminationSignal() { return terminationSignal.load(); }

bool InterruptPending() { return interruptPending.load(); }

// Reading and clearing in one step loses no interrupt that arrives in between; several before one
// take count as one.
bool TakeInterrupt() { return interruptPending.exchange(false); }

void SetSignalAttention(std::atomic<bool>* flag) {
  // Stored before the check: a signal arriving after the store finds the flag itself, and an
  // earlier one is caught below.
  attentionFlag.store(flag);
  if (flag != nullptr && (InterruptPending() || PendingTerminationSignal() != 0)) flag->store(true);
}

void ClearSignalAttention(std::atomic<bool>* flag) {
  std::atomic<bool>* expected = flag;
  attentionFlag.compare_exchange_strong(expected, nullptr);
}

}  // namespace udcsplit
