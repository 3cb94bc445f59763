// Answer lines read from piped input: nothing is echoed and no key is ever seen.
#ifndef UDCSPLIT_PLATFORM_PIPED_LINE_READER_H_
#define UDCSPLIT_PLATFORM_PIPED_LINE_READER_H_

#include <array>
#include <cstddef>
#include <string>

#include "platform/console.h"
#include "platform/console_output.h"

namespace udcsplit {

class PipedLineReader {
 public:
  // Reads from `fd`; `output` is written out before every wait for input.
  PipedLineReader(int fd, ConsoleOutput& output) : fd_(fd), output_(output) {}

  // Appends one line to `line`, without its "\n" and one "\r" before it, cut to
  // kMaxAnswerLength; the end of the input ends the line (kEnter). kInterrupt or kSignal when a
  // signal cut the wait short. On Windows a line that is not valid UTF-8 is taken in the
  // console's input code page and converted to UTF-8 (cut at a character).
  ReadOutcome ReadLine(std::string& line);

 private:
  // Fills the buffer; false at the end of input or for a pending signal.
  bool Refill();
  // Makes the bytes of a line the program's text: on POSIX as they are, on Windows UTF-8 of
  // at most kMaxAnswerLength bytes.
  static void Decode(std::string& line);

  int fd_;
  ConsoleOutput& output_;
  std::array<char, 4096> buffer_{};
  size_t begin_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_PIPED_LINE_READER_H_
