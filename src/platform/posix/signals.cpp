// Signal flags, the wake pipe and the terminal settings put back on the way out; see signals.h.
//
// Everything the handler touches is a lock-free atomic or is written before an atomic flag
// publishes it, and it calls only async-signal-safe functions (write, tcsetattr).
#include "platform/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/signal_wake.h"
#include "platform/signal_flags.h"

namespace udcsplit {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<int> wakeReadFd{-1};
std::atomic<int> wakeWriteFd{-1};

// Written only while terminalSaved is false, so the handler never sees half of it.
int savedTerminalFd = -1;
struct termios savedTerminalSettings {};
struct termios rawTerminalSettings {};
std::atomic<bool> terminalSaved{false};

void RestoreSavedTerminal() {
  if (terminalSaved.load()) tcsetattr(savedTerminalFd, TCSANOW, &savedTerminalSettings);
}

// Raw mode again after a stop. Only in the foreground: a program continued in the background
// leaves the terminal to the shell until it is brought back, which continues it once more.
void ApplyRawModeAgain() {
  if (terminalSaved.load() && tcgetpgrp(savedTerminalFd) == getpgrp()) {
    tcsetattr(savedTerminalFd, TCSANOW, &rawTerminalSettings);
  }
}

// SIGTSTP: the terminal is given back as it was, and the program stops as the signal's own
// action would stop it (which the system skips for a program that no shell could continue).
// Once continued, it carries on where it was, in raw mode again.
void HandleStop(int) {
  const int savedErrno = errno;
  RestoreSavedTerminal();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t onlyStop;
  sigemptyset(&onlyStop);
  sigaddset(&onlyStop, SIGTSTP);
  sigset_t previous;
  raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &onlyStop, &previous);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  ApplyRawModeAgain();
  errno = savedErrno;
}

// SIGCONT also after a stop that could not be handled (SIGSTOP).
void HandleContinue(int) {
  const int savedErrno = errno;
  ApplyRawModeAgain();
  errno = savedErrno;
}

void HandleSignal(int signalNumber) {
  const int savedErrno = errno;
  if (signalNumber == SIGINT) {
    NoteInterrupt();
  } else {
    NoteTermination(signalNumber);
    RestoreSavedTerminal();
  }
  RaiseSignalAttention();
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

void Handle(int signalNumber, bool keepIgnored, void (*handler)(int) = HandleSignal) {
  struct sigaction action {};
  if (keepIgnored && sigaction(signalNumber, nullptr, &action) == 0 &&
      action.sa_handler == SIG_IGN) {
    return;
  }
  action = {};
  action.sa_handler = handler;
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
    // Past a file size limit a write then fails with EFBIG, which the run reports (error 61),
    // instead of the signal ending the program with a line cut in two.
    sigaction(SIGXFSZ, &ignore, nullptr);
    Handle(SIGTERM, false);
    Handle(SIGHUP, true);
    Handle(SIGQUIT, true);
    Handle(SIGINT, true);
    Handle(SIGTSTP, true, HandleStop);
    Handle(SIGCONT, false, HandleContinue);
    return true;
  }();
  static_cast<void>(installed);
}

void SetTerminalToRestore(int fd, const struct termios& settings, const struct termios& raw) {
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  static_cast<void>(registered);
  terminalSaved.store(false);
  savedTerminalFd = fd;
  savedTerminalSettings = settings;
  rawTerminalSettings = raw;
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
