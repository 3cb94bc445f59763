// Reading the log from its end, a chunk at a time.
#include "recovery/log_scan.h"

#include <charconv>
#include <string>
#include <string_view>

#include "output/log_text.h"

namespace udcsplit {
namespace {

// Where the last place in `file` that `accept(window, at)` takes for a match of `pattern` begins,
// or -1, counted in the file's bytes with a line end put before its first line (so that a line
// matches at the very start too): places compare as the file orders them. Read from the end, a
// chunk at a time, each with the start of the chunk after it.
template <typename Accept>
int64_t LastMatch(Opened& file, std::string_view pattern, Accept accept) {
  if (file.file == nullptr) return -1;
  constexpr size_t kOverlap = 128;
  std::string window;
  for (uint64_t end = file.size; end > 0;) {
    const uint64_t from = end > kRecoveryChunk ? end - kRecoveryChunk : 0;
    std::string chunk(static_cast<size_t>(end - from), '\0');
    ReadExactly(*file.file, from, chunk.data(), chunk.size());
    // The file's beginning stands for the line end before its first line.
    if (from == 0) chunk.insert(0, "\r\n");
    chunk.append(window, 0, kOverlap);
    window = std::move(chunk);
    for (size_t at = window.rfind(pattern); at != std::string::npos;
         at = at == 0 ? std::string::npos : window.rfind(pattern, at - 1)) {
      if (accept(window, at)) return static_cast<int64_t>(from + at);
    }
    end = from;
  }
  return -1;
}

}  // namespace

int64_t LastLoggedLine(Opened& log) {
  const std::string label = "\r\n" + std::string(log_text::kLineNumber);
  int64_t line = 0;
  LastMatch(log, label, [&](const std::string& window, size_t at) {
    const char* number = window.data() + at + label.size();
    const char* stop = window.data() + window.size();
    while (number < stop && *number == ' ') ++number;
    return std::from_chars(number, stop, line).ec == std::errc();
  });
  return line;
}

bool LastRunKeptNoJournal(Opened& log) {
  const std::string header = "\r\n" + std::string(log_text::kBlockStart) + "\r\n";
  const int64_t lastHeader = LastMatch(log, header, [&](const std::string& window, size_t at) {
    const size_t next = at + header.size();
    return next < window.size() && window[next] >= '0' && window[next] <= '9';
  });
  const std::string mark = "\r\n" + std::string(log_text::kNoJournal) + "\r\n";
  const int64_t lastMark = LastMatch(log, mark, [](const std::string&, size_t) { return true; });
  return lastMark > lastHeader && lastHeader >= 0;
}

}  // namespace udcsplit
