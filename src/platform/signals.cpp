// Signal flags, the wake pipe and the terminal settings put back on the way out; see signals.h.
//
// Everything the handler touches is a lock-free atomic or is written before an atomic flag
// publishes it, and it calls only async-signal-safe functions (write, tcsetattr).
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace udcsplit {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

std::atomic<int> terminationSignal{0};
std::atomic<bool> interruptPending{false};
std::atomic<std::atomic<bool>*> attentionFlag{nullptr};
std::atomic<int> wakeReadFd{-1};
std::atomic<int> wakeWriteFd{-1};

// Written only while terminalSaved is false, so the handler never sees half of it.
int savedTerminalFd = -1;
struct termios savedTerminalSettings {};
std::atomic<bool> terminalSaved{false};

void RestoreSavedTerminal() {
  if (terminalSaved.load()) tcsetattr(savedTerminalFd, TCSANOW, &savedTerminalSettings);
}

void HandleSignal(int signalNumber) {
  const int savedErrno = errno;
  if (signalNumber == SIGINT) {
    interruptPending.store(true);
  } else {
    int none = 0;
    terminationSignal.compare_exchange_strong(none, signalNumber);
    RestoreSavedTerminal();
  }
  std::atomic<bool>* flag = attentionFlag.load();
  if (flag != nullptr) flag->store(true);
  const int wakeFd = wakeWriteFd.load();
  if (wakeFd >= 0) {
    const char byte = 0;
    // A full pipe is already readable; nothing more to do then.
    [[maybe_unused]] const ssize_t written = write(wakeFd, &byte, 1);
  }
  errno = savedErrno;
}

bool SetDescriptorFlags(int fd) {
  const int statusFlags = fcntl(fd, F_GETFL);
  return statusFlags >= 0 && fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void MakeWakePipe() {
  int fds[2];
  if (!OpenWakePipe(fds)) return;
  wakeReadFd.store(fds[0]);
  wakeWriteFd.store(fds[1]);
}

void Handle(int signalNumber, bool keepIgnored) {
  struct sigaction action {};
  if (keepIgnored && sigaction(signalNumber, nullptr, &action) == 0 &&
      action.sa_handler == SIG_IGN) {
    return;
  }
  action = {};
  action.sa_handler = HandleSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking call must return EINTR
  sigaction(signalNumber, &action, nullptr);
}

void RestoreAtExit() { RestoreSavedTerminal(); }

}  // namespace

bool OpenWakePipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  if (SetDescriptorFlags(fds[0]) && SetDescriptorFlags(fds[1])) return true;
  close(fds[0]);
  close(fds[1]);
  return false;
}

void InstallSignalHandlers() {
  static const bool installed = [] {
    MakeWakePipe();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    Handle(SIGTERM, false);
    Handle(SIGHUP, true);
    Handle(SIGINT, true);
    return true;
  }();
  static_cast<void>(installed);
}

int PendingTerminationSignal() { return terminationSignal.load(); }

bool InterruptPending() { return interruptPending.load(); }

bool TakeInterrupt() { return interruptPending.exchange(false); }

void SetSignalAttention(std::atomic<bool>* flag) {
  attentionFlag.store(flag);
  if (flag != nullptr && (InterruptPending() || PendingTerminationSignal() != 0)) flag->store(true);
}

void ClearSignalAttention(std::atomic<bool>* flag) {
  std::atomic<bool>* expected = flag;
  attentionFlag.compare_exchange_strong(expected, nullptr);
}

void SetTerminalToRestore(int fd, const struct termios& settings) {
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  static_cast<void>(registered);
  terminalSaved.store(false);
  savedTerminalFd = fd;
  savedTerminalSettings = settings;
  terminalSaved.store(true);
}

void ClearTerminalToRestore() { terminalSaved.store(false); }

int SignalWakeFd() { return wakeReadFd.load(); }

void DrainSignalWake() { DrainPipe(wakeReadFd.load()); }

void DrainPipe(int fd) {
  if (fd < 0) return;
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace udcsplit
