// The console's buffered output; see console_output.h.
#include "platform/console_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/signals.h"

namespace udcsplit {
namespace {

constexpr size_t kFlushThreshold = 8192;

}  // namespace

void ConsoleOutput::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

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
    if (written < 0 && errno == EAGAIN && WaitUntilWritable()) continue;
    failed_ = true;
    break;
  }
  buffer_.clear();
}

bool ConsoleOutput::WaitUntilWritable() const {
  while (PendingTerminationSignal() == 0) {
    struct pollfd fds[2] = {{fd_, POLLOUT, 0}, {SignalWakeFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents != 0) DrainSignalWake();
    if (fds[0].revents != 0) return true;
  }
  return false;
}

}  // namespace udcsplit
