// Reading piped answers on POSIX: read() once the input is readable; see piped_line_reader.h.
#include "platform/piped_line_reader.h"

#include <unistd.h>

#include <cerrno>

#include "platform/input_wait.h"

namespace udcsplit {

void PipedLineReader::Decode(std::string& /*line*/) {}

bool PipedLineReader::Refill() {
  while (!ended_) {
    output_.Flush();
    if (WaitForInput(fd_, -1) == Wait::kSignal) return false;
    const ssize_t count = read(fd_, buffer_.data(), buffer_.size());
    if (count > 0) {
      begin_ = 0;
      end_ = static_cast<size_t>(count);
      return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    ended_ = true;
  }
  return false;
}

}  // namespace udcsplit
