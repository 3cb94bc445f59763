// Unbuffered whole writes to the standard streams.
#include "platform/standard_streams.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace udcsplit {
namespace {

bool WriteAll(int fd, std::string_view text) {
  // A closed pipe is a failed write, not the end of the program.
  signal(SIGPIPE, SIG_IGN);
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteToStandardOutput(std::string_view text) { return WriteAll(STDOUT_FILENO, text); }

bool WriteToStandardError(std::string_view text) { return WriteAll(STDERR_FILENO, text); }

}  // namespace udcsplit
