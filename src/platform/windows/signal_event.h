// The parts of the console's control events that only the Windows console and files use: the
// event that ends a wait when one arrives, the console mode that the handler puts back, and the
// blocking reads and writes that it cuts short.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_SIGNAL_EVENT_H_
#define UDCSPLIT_PLATFORM_WINDOWS_SIGNAL_EVENT_H_

#include <windows.h>

namespace udcsplit {

// A manual-reset event that every control event sets, for WaitForMultipleObjects; nullptr
// when it could not be made (the flags still work, a wait may then miss an event).
HANDLE SignalEvent();
// Resets the event; the flags keep what arrived.
void ResetSignalEvent();

// The mode that Ctrl-Break and closing the console (and the end of the program through exit)
// put back on the console input `input` until ClearConsoleModeToRestore.
void SetConsoleModeToRestore(HANDLE input, DWORD mode);
void ClearConsoleModeToRestore();

// While one lives, a control event that ends a wait cancels the blocking read or write of the
// thread that made it (a pipe that nobody writes to, or reads from, blocks for ever). Only
// around one read or write of a pipe or console, never of an output file.
class CancellableIo {
 public:
  CancellableIo();
  ~CancellableIo();
  CancellableIo(const CancellableIo&) = delete;
  CancellableIo& operator=(const CancellableIo&) = delete;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_SIGNAL_EVENT_H_
