// The progress line of a long run on a terminal: lines read, the share of the input read when
// its size is known, lines per second and the time left, rewritten in place.
//
// The line loop publishes its counts with one relaxed store each (Console::NoteProgress); the key
// watcher's thread reads them and writes the line, so the run itself never formats or writes it.
// The line appears once the run has taken a second, changes at most four times a second, and is
// erased before any other console text, so the screen then shows what it showed without it. It
// is cut to the terminal's width as the window stands at each change.
#ifndef UDCSPLIT_PLATFORM_PROGRESS_LINE_H_
#define UDCSPLIT_PLATFORM_PROGRESS_LINE_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace udcsplit {

struct ProgressCounts {
  int64_t lines = 0;
  int64_t bytes = 0;
  int64_t totalBytes = -1;  // -1 when the input's size is not known (a pipe)
  double seconds = 0;       // since the run began
};

// The text of the line, without the bytes that put it in place (translated).
std::string ProgressText(const ProgressCounts& counts);

// `text` (UTF-8) cut to fit a line of `columns` columns with the last one left free, so that
// the cursor never moves on to a row of its own (where "\r" and erasing to the end of the line
// would leave a stale row behind); a character is taken to fill a column. Whole when `columns`
// is 0 (not known).
std::string FitToColumns(std::string text, int columns);

class ProgressLine {
 public:
  static constexpr std::chrono::milliseconds kFirstAfter{1000};
  static constexpr std::chrono::milliseconds kEvery{250};

  // Writes to the terminal `fd`; reads `lines` and `bytes`, which must outlive the line.
  ProgressLine(int fd, const std::atomic<int64_t>& lines, const std::atomic<int64_t>& bytes,
               int64_t totalBytes)
      : fd_(fd), lines_(lines), bytes_(bytes), totalBytes_(totalBytes) {}

  // The run begins now.
  void Begin();
  // Rewrites the line when it is due; returns the milliseconds until it is due again.
  int Tick();
  // Erases the line if it is shown. Called once the watcher's thread has ended.
  void Erase();

 private:
  void WriteOut(const std::string& bytes) const;

  int fd_;
  const std::atomic<int64_t>& lines_;
  const std::atomic<int64_t>& bytes_;
  int64_t totalBytes_;
  std::chrono::steady_clock::time_point begun_;
  std::chrono::steady_clock::time_point nextDue_;
  bool shown_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_PROGRESS_LINE_H_
