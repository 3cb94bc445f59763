// The console's buffered output on POSIX; see console_output.h.
#include "platform/console_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/posix/signal_wake.h"
#include "platform/signals.h"

namespace udcsplit {
namespace {

constexpr size_t kFlushThreshold = 8192;

bool WaitUntilWritable(int fd) {
  while (PendingTerminationSignal() == 0) {
    struct pollfd fds[2] = {{fd, POLLOUT, 0}, {SignalWakeFd(), POLLIN, 0}};
    // EINTR is no failure here: the loop goes round and its condition looks for a termination
    // signal before waiting again.
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents != 0) DrainSignalWake();
    // Any event counts, an error or hang-up too: the caller's next write then meets the failure
    // itself.
    if (fds[0].revents != 0) return true;
  }
  return false;
}

}  // namespace

void ConsoleOutput::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void ConsoleOutput::Echo(std::string_view typed) { Write(typed); }

void ConsoleOutput::Flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
      continue;
    }
    // A write that blocks may never end; once SIGTERM or SIGHUP arrived, the bytes are dropped.
    if (written < 0 && errno == EINTR && PendingTerminationSignal() == 0) continue;
    // EAGAIN means a non-blocking descriptor is full. The write is tried again from `done` once
    // there is room, so bytes already written are not repeated.
    if (written < 0 && errno == EAGAIN && WaitUntilWritable(fd_)) continue;
    failed_ = true;
    break;
  }
  // Emptied after a failure too: what was not written is dropped, not sent again by a later Flush,
  // and `failed_` keeps the record.
  buffer_.clear();
}

// Bypasses the buffer and retries after EINTR whatever signal is pending. Any other failure ends
// it quietly with the rest unwritten.
void WriteNow(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace udcsplit
