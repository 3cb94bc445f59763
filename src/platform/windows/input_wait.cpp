// Waiting for console input on Windows: the console's handle and the signal event; see
// input_wait.h.
#include "platform/input_wait.h"

#include <windows.h>

#include "platform/windows/console_input.h"
#include "platform/windows/handles.h"
#include "platform/windows/signal_event.h"

namespace udcsplit {

Wait WaitForInput(int fd, int timeoutMs) {
  const HANDLE input = HandleOf(fd);
  if (!IsConsole(input)) return SignalWaiting() ? Wait::kSignal : Wait::kReady;
  for (;;) {
    if (SignalWaiting()) return Wait::kSignal;
    if (KeyWaitingIn(input)) return Wait::kReady;
    const HANDLE handles[2] = {input, SignalEvent()};
    const DWORD count = handles[1] != nullptr ? 2 : 1;
    const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, timeout);
    if (woken == WAIT_TIMEOUT) return Wait::kTimeout;
    if (woken == WAIT_OBJECT_0 + 1) {
      ResetSignalEvent();
      continue;
    }
    if (woken != WAIT_OBJECT_0) return Wait::kReady;
  }
}

bool InputReadyNow(int fd) {
  const HANDLE input = HandleOf(fd);
  if (IsConsole(input)) return KeyWaitingIn(input);
  DWORD available = 0;
  return PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) && available > 0;
}

}  // namespace udcsplit
