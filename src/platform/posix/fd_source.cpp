// Reading an input file; see fd_source.h.
#include "platform/posix/fd_source.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/run_exits.h"
#include "platform/os_error.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/signal_wake.h"
#include "platform/signals.h"

namespace udcsplit {
namespace {

// A pipe, a FIFO or a terminal may keep a read waiting for as long as its writer likes: the wait
// ends for a termination signal too, which then ends the run (SignalExit), instead of waiting
// for bytes that may never come. Its flag is looked at before the wait and the handler's wake
// byte ends the wait, so a signal that comes just before it is not missed. Ctrl-C keeps its flag
// for the poll between lines.
void WaitReadable(int fd) {
  for (;;) {
    if (const int signal = PendingTerminationSignal(); signal != 0) throw SignalExit{signal};
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;  // the read reports what is wrong
    }
    if (fds[1].revents != 0) DrainSignalWake();
    if (fds[0].revents != 0) return;
  }
}

}  // namespace

FdSource::FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  regular_ = IsRegular(fd_, &sizeAtOpen_);
}

FdSource::~FdSource() { close(fd_); }

size_t FdSource::Read(char* buffer, size_t capacity) {
  for (;;) {
    if (!regular_) WaitReadable(fd_);
    const ssize_t n = read(fd_, buffer, capacity);
    if (n >= 0) {
      bytesRead_ += n;
      return static_cast<size_t>(n);
    }
    if (errno != EINTR) ThrowOsError(errno, name_);
  }
}

bool FdSource::Shrunk() {
  off_t size = 0;
  if (!regular_ || !IsRegular(fd_, &size)) return false;
  return size < std::max(bytesRead_, sizeAtOpen_);
}

}  // namespace udcsplit
