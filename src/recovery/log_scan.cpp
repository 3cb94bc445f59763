// Reading the log from its end, a chunk at a time.
#include "recovery/log_scan.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "output/log_text.h"
#include "output/record_writers.h"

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

bool EndsAtTheInputsEnd(Opened& log) {
  const std::string end = "\r\n" + std::string(log_text::kNoMoreLines) + "\r\n";
  if (log.file == nullptr || log.wholeEnd + 2 < end.size()) return false;
  // The file's beginning stands for the line end before its first line.
  std::string tail(end.size(), '\n');
  const uint64_t from = log.wholeEnd >= end.size() ? log.wholeEnd - end.size() : 0;
  const auto count = static_cast<size_t>(log.wholeEnd - from);
  ReadExactly(*log.file, from, tail.data() + (end.size() - count), count);
  if (count < end.size()) tail.replace(0, 2, "\r\n");
  return tail == end;
}

namespace {

// The last whole line of `file`, without its line end; empty for none.
std::string LastLine(Opened& file) {
  if (file.file == nullptr || file.wholeEnd == 0) return {};
  const uint64_t end = file.wholeEnd;  // just after the last line's "\n"
  const uint64_t from = end > kRecoveryChunk ? end - kRecoveryChunk : 0;
  std::string tail(static_cast<size_t>(end - from), '\0');
  ReadExactly(*file.file, from, tail.data(), tail.size());
  const size_t start = tail.rfind('\n', tail.size() - 2);
  std::string line = tail.substr(start == std::string::npos ? 0 : start + 1);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Where the last record the log names after `marker` stands, and the record; -1 for none.
int64_t LastLoggedRecord(Opened& log, std::string_view marker, std::string& record) {
  const std::string pattern = "\r\n" + std::string(marker) + "\r\n";
  return LastMatch(log, pattern, [&](const std::string& window, size_t at) {
    const size_t from = at + pattern.size();
    const size_t end = window.find("\r\n", from);
    if (end == std::string::npos) return false;
    record = window.substr(from, end - from);
    return true;
  });
}

}  // namespace

bool EndsWithTheRecordFiles(Opened& log, Opened& ok, Opened& problems) {
  const std::string label = "\r\n" + std::string(log_text::kLineNumber);
  const int64_t lastBlock = LastMatch(log, label, [](const std::string&, size_t) { return true; });
  int64_t lastRecord = -1;
  for (const auto& [marker, file] :
       {std::pair<std::string_view, Opened*>{output_text::kProcessed, &ok},
        {output_text::kProblem, &problems}}) {
    std::string record;
    const int64_t at = LastLoggedRecord(log, marker, record);
    if (at < 0 ? file->wholeEnd != 0 : LastLine(*file) != record) return false;
    lastRecord = std::max(lastRecord, at);
  }
  return lastBlock >= 0 && lastRecord > lastBlock;
}

}  // namespace udcsplit
