// The progress line; see progress_line.h.
#include "platform/progress_line.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/console_output.h"
#include "platform/raw_mode.h"
#include "platform/translation.h"

namespace udcsplit {
namespace {

// Back to the start of the line, the text, and the rest of the line cleared.
constexpr std::string_view kLineStart = "\r";
constexpr std::string_view kClearToEnd = "\x1b[K";

// h:mm:ss, or m:ss under an hour.
std::string Duration(double seconds) {
  // Rounded before it is split, so 59.6 s becomes 60 and reads 1:00, not 0:60; 3725 s reads
  // 1:02:05. A negative time counts as 0.
  const auto whole = static_cast<int64_t>(std::llround(std::max(seconds, 0.0)));
  const int64_t hours = whole / 3600;
  const int64_t minutes = whole / 60 % 60;
  const int64_t rest = whole % 60;
  std::string text = hours > 0 ? std::to_string(hours) + ":" : std::string();
  if (hours > 0 && minutes < 10) text += "0";
  text += std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
  return text;
}

}  // namespace

std::string ProgressText(const ProgressCounts& counts) {
  // The floor of a millisecond keeps both rates below from dividing by zero when no time has
  // passed.
  const double seconds = std::max(counts.seconds, 0.001);
  const std::string lines = std::to_string(counts.lines);
  const std::string perSecond =
      std::to_string(static_cast<int64_t>(static_cast<double>(counts.lines) / seconds));
  if (counts.totalBytes <= 0) {
    return TranslateWith(N_("%s lines read, %s lines/s"), {lines, perSecond});
  }
  // Capped at 1 because an input that grows during the run can yield more bytes than its size at
  // the start.
  const double share =
      std::min(1.0, static_cast<double>(counts.bytes) / static_cast<double>(counts.totalBytes));
  const std::string percent = std::to_string(static_cast<int>(share * 100)) + "%";
  const double bytesPerSecond = static_cast<double>(counts.bytes) / seconds;
  // Assumes the average rate so far holds: 250 of 1000 bytes in 5 s is 50 bytes/s, so 750 bytes
  // leave 0:15. With nothing read yet there is no rate, and the text says 0:00.
  const double left = bytesPerSecond > 0
                          ? static_cast<double>(counts.totalBytes - counts.bytes) / bytesPerSecond
                          : 0;
  return TranslateWith(N_("%s lines read, %s of the input, %s lines/s, %s left"),
                       {lines, percent, perSecond, Duration(left)});
}

std::string FitToColumns(std::string text, int columns) {
  if (columns <= 0) return text;
  const auto room = static_cast<size_t>(columns - 1);
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    // A byte that continues a character takes no column of its own.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    // The cut falls on the first byte of a character, so no UTF-8 sequence is split. With 80
    // columns, 79 characters stay and the 80th is cut off.
    if (characters++ == room) {
      text.resize(at);
      break;
    }
  }
  return text;
}

void ProgressLine::Begin() {
  begun_ = std::chrono::steady_clock::now();
  nextDue_ = begun_ + kFirstAfter;
}

int ProgressLine::Tick() {
  const auto now = std::chrono::steady_clock::now();
  if (now >= nextDue_) {
    ProgressCounts counts;
    // Relaxed loads may pair a line count with a byte count from a slightly different moment,
    // which does no harm as they are only displayed.
    counts.lines = lines_.load(std::memory_order_relaxed);
    counts.bytes = bytes_.load(std::memory_order_relaxed);
    counts.totalBytes = totalBytes_;
    counts.seconds = std::chrono::duration<double>(now - begun_).count();
    WriteOut(std::string(kLineStart) + FitToColumns(ProgressText(counts), TerminalColumns(fd_)) +
             std::string(kClearToEnd));
    shown_ = true;
    // Counted from this draw, not from the missed due time, so a late call is not followed by a
    // burst of catch-up draws.
    nextDue_ = now + kEvery;
  }
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextDue_ - now);
  // At least 1, since a remainder under a millisecond truncates to 0 and would make a caller that
  // waits this long spin.
  return static_cast<int>(std::max<int64_t>(wait.count(), 1));
}

void ProgressLine::Erase() {
  if (!shown_) return;
  shown_ = false;
  WriteOut(std::string(kLineStart) + std::string(kClearToEnd));
}

// A terminal that takes nothing now gets the next line instead.
void ProgressLine::WriteOut(const std::string& bytes) const { WriteNow(fd_, bytes); }

}  // namespace udcsplit
