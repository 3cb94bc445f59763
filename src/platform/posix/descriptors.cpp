// The helpers of the POSIX files; see descriptors.h.
#include "platform/posix/descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "platform/posix/signal_wake.h"
#include "platform/signals.h"

namespace udcsplit {

void CheckName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw RunError(kErrorBadFileName);
}

FileIdentity IdentityOfOpen(int fd) {
  struct stat info {};
  // The empty identity has `known` false, so SameFileAs matches it with no file.
  if (fstat(fd, &info) != 0) return {};
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

bool IsRegular(int fd, off_t* size) {
  struct stat info {};
  // On false, `size` is left untouched.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (size != nullptr) *size = info.st_size;
  return true;
}

namespace {

// How long a FIFO opened for writing waits between tries while no program reads it: no event
// tells that a reader came, so the open is tried again, the wait ended early by a signal.
constexpr int kReaderRetryMs = 50;

void ThrowForPendingSignal() {
  if (const int signal = PendingTerminationSignal(); signal != 0) throw SignalExit{signal};
  if (TakeInterrupt()) throw OperatorAbort{};
}

bool IsFifo(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

bool NamesFifo(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Polls `fd` (nothing for -1) and the wake pipe for up to `timeoutMs` (-1: no limit). True when
// `fd` is readable, or when the poll failed: the next read reports what is wrong.
bool PollWithWake(int fd, int timeoutMs) {
  struct pollfd fds[2] = {{fd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) < 0) return fd >= 0 && errno != EINTR;
  if (fds[1].revents != 0) DrainSignalWake();
  return fds[0].revents != 0;
}

// A FIFO opened for reading without waiting, until a writer has written or gone: on Linux the
// poll of a reader reports neither before a writer has come. The descriptor is closed when a
// signal ends the wait.
void WaitForWriter(int fd) {
  for (;;) {
    if (PendingTerminationSignal() != 0 || InterruptPending()) {
      close(fd);
      ThrowForPendingSignal();
    }
    if (PollWithWake(fd, -1)) return;
  }
}

}  // namespace

int OpenInterruptibly(const std::string& name, int flags, mode_t mode) {
  for (;;) {
    ThrowForPendingSignal();
    const int fd = open(name.c_str(), flags | O_NONBLOCK, mode);
    if (fd < 0) {
      if (errno == EINTR) continue;
      // A FIFO that no program reads yet.
      if (errno == ENXIO && (flags & O_ACCMODE) == O_WRONLY && NamesFifo(name)) {
        PollWithWake(-1, kReaderRetryMs);
        continue;
      }
      return -1;
    }
    if ((flags & O_ACCMODE) == O_RDONLY && IsFifo(fd)) WaitForWriter(fd);
    const int statusFlags = fcntl(fd, F_GETFL);
    if (statusFlags < 0 || fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
}

void WaitReadable(int fd) {
  do {
    if (const int signal = PendingTerminationSignal(); signal != 0) throw SignalExit{signal};
  } while (!PollWithWake(fd, -1));
}

bool LockOutput(int fd) {
  for (;;) {
    // The lock belongs to this opening of the file, so a second open() of it is refused even
    // within the same process.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
}

}  // namespace udcsplit
