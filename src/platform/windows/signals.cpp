// The console's control events as the program's signals; see signals.h and signal_event.h.
//
// The system calls the handler on a thread of its own. It sets the same lock-free flags as the
// POSIX handlers, raises the attention flag, sets the event that the waits watch and cancels a
// blocking read or write of a pipe. Ctrl-Break and closing the console also put back the
// console mode. Windows ends the process as soon as the handler of a closing console returns
// (and a few seconds after the event in any case), so that handler returns only when the
// program has ended: the main thread writes out what it holds and exits meanwhile.
#include "platform/signals.h"

#include <windows.h>

#include <cstdlib>
#include <mutex>

#include "platform/signal_flags.h"
#include "platform/windows/signal_event.h"

namespace udcsplit {
namespace {

// The numbers of the POSIX signals that the events stand for, so that the exit statuses are
// those of Linux (128 + the number).
constexpr int kHangUp = 1;      // SIGHUP
constexpr int kTerminate = 15;  // SIGTERM

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

HANDLE signalEvent = nullptr;

std::atomic<HANDLE> consoleToRestore{nullptr};
std::atomic<DWORD> modeToRestore{0};
std::atomic<HANDLE> outputToRestore{nullptr};
std::atomic<DWORD> outputModeToRestore{0};

// The thread whose pipe or console I/O an event may cancel, and whether it is in it now.
std::mutex cancellableMutex;
HANDLE cancellableThread = nullptr;
DWORD cancellableThreadId = 0;
bool inCancellableIo = false;

void RestoreConsoleMode() {
  const HANDLE input = consoleToRestore.load();
  if (input != nullptr) SetConsoleMode(input, modeToRestore.load());
  const HANDLE output = outputToRestore.load();
  if (output != nullptr) SetConsoleMode(output, outputModeToRestore.load());
}

void CancelBlockingIo() {
  const std::lock_guard<std::mutex> lock(cancellableMutex);
  if (inCancellableIo && cancellableThread != nullptr) CancelSynchronousIo(cancellableThread);
}

BOOL WINAPI HandleControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      NoteInterrupt();
      break;
    case CTRL_BREAK_EVENT:
      NoteTermination(kTerminate);
      RestoreConsoleMode();
      break;
    default:  // the console closes, the user logs off, the system shuts down
      NoteTermination(kHangUp);
      RestoreConsoleMode();
      break;
  }
  RaiseSignalAttention();
  if (signalEvent != nullptr) SetEvent(signalEvent);
  CancelBlockingIo();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The main thread's exit ends the process, and this wait with it.
  Sleep(INFINITE);
  return TRUE;
}

void RestoreAtExit() { RestoreConsoleMode(); }

}  // namespace

void InstallSignalHandlers() {
  static const bool installed = [] {
    signalEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(HandleControlEvent, TRUE);
    return std::atexit(RestoreAtExit) == 0;
  }();
  static_cast<void>(installed);
}

HANDLE SignalEvent() { return signalEvent; }

void ResetSignalEvent() {
  if (signalEvent != nullptr) ResetEvent(signalEvent);
}

void SetConsoleModeToRestore(HANDLE input, DWORD mode) {
  consoleToRestore.store(nullptr);
  modeToRestore.store(mode);
  consoleToRestore.store(input);
}

void ClearConsoleModeToRestore() { consoleToRestore.store(nullptr); }

void SetConsoleOutputModeToRestore(HANDLE output, DWORD mode) {
  if (outputToRestore.load() != nullptr) return;
  outputModeToRestore.store(mode);
  outputToRestore.store(output);
}

CancellableIo::CancellableIo() {
  const std::lock_guard<std::mutex> lock(cancellableMutex);
  const DWORD id = GetCurrentThreadId();
  if (cancellableThreadId != id) {
    if (cancellableThread != nullptr) CloseHandle(cancellableThread);
    cancellableThread = OpenThread(THREAD_TERMINATE, FALSE, id);
    cancellableThreadId = id;
  }
  inCancellableIo = true;
}

CancellableIo::~CancellableIo() {
  const std::lock_guard<std::mutex> lock(cancellableMutex);
  inCancellableIo = false;
}

}  // namespace udcsplit
