// Cutting answer lines from piped input; the system's reads are in platform/posix and
// platform/windows. See piped_line_reader.h.
#include "platform/piped_line_reader.h"

#include <optional>
#include <string_view>

#include "platform/input_wait.h"

namespace udcsplit {

ReadOutcome PipedLineReader::ReadLine(std::string& line) {
  // One byte more than the answer keeps, so that a "\r" before the "\n" can still be removed.
  constexpr size_t kKept = kMaxAnswerLength + 1;
  size_t length = 0;
  char last = 0;
  for (;;) {
    if (begin_ == end_ && !Refill()) {
      if (std::optional<ReadOutcome> outcome = TakeSignalOutcome()) return *outcome;
      break;  // the end of input ends the line
    }
    const std::string_view chunk(buffer_.data() + begin_, end_ - begin_);
    const size_t newline = chunk.find('\n');
    const std::string_view part = chunk.substr(0, newline);
    line.append(part.substr(0, kKept - line.size()));
    length += part.size();
    if (!part.empty()) last = part.back();
    begin_ += part.size();
    if (newline != std::string_view::npos) {
      ++begin_;
      if (last == '\r' && length <= kKept) line.pop_back();
      break;
    }
  }
  Decode(line);
  if (line.size() > kMaxAnswerLength) line.resize(kMaxAnswerLength);
  return ReadOutcome::kEnter;
}

}  // namespace udcsplit
