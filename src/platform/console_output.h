// The console's output: bytes buffered and written out in one go.
#ifndef UDCSPLIT_PLATFORM_CONSOLE_OUTPUT_H_
#define UDCSPLIT_PLATFORM_CONSOLE_OUTPUT_H_

#include <string>
#include <string_view>

namespace udcsplit {

class ConsoleOutput {
 public:
  // Writes to `fd` (on Windows 1 or 2 for the standard handles), which stays open afterwards.
  explicit ConsoleOutput(int fd) : fd_(fd) {}

  // Buffered; written out by Flush, or at once when the buffer has grown large. The bytes reach
  // the output as they are, whatever the console's character set.
  void Write(std::string_view bytes);
  // Characters the operator typed (UTF-8 on Windows), shown as they were typed: on POSIX the
  // terminal's own bytes, written as Write writes; on a Windows console the characters, whatever
  // its code page.
  void Echo(std::string_view typed);
  // Writes the buffer out. A failed write drops the bytes, and Failed() says so from then on:
  // there is nowhere else to report it. A full output is waited for, but not once SIGTERM or
  // SIGHUP arrived.
  void Flush();
  bool Failed() const { return failed_; }

 private:
  int fd_;
  std::string buffer_;
  bool failed_ = false;
};

// Writes `bytes` to `fd` at once, unbuffered, for the progress line; what the output does not
// take now is dropped (the next line takes its place).
void WriteNow(int fd, std::string_view bytes);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_CONSOLE_OUTPUT_H_
