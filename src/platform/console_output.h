// The console's output: bytes buffered and written out in one go.
#ifndef UDCSPLIT_PLATFORM_CONSOLE_OUTPUT_H_
#define UDCSPLIT_PLATFORM_CONSOLE_OUTPUT_H_

#include <string>
#include <string_view>

namespace udcsplit {

class ConsoleOutput {
 public:
  // Writes to `fd`, which stays open afterwards.
  explicit ConsoleOutput(int fd) : fd_(fd) {}

  // Buffered; written out by Flush, or at once when the buffer has grown large.
  void Write(std::string_view bytes);
  // Writes the buffer out. A failed write drops the bytes, and Failed() says so from then on:
  // there is nowhere else to report it. A full non-blocking output is waited for, but not once
  // SIGTERM or SIGHUP arrived.
  void Flush();
  bool Failed() const { return failed_; }

 private:
  bool WaitUntilWritable() const;

  int fd_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_CONSOLE_OUTPUT_H_
