// The console as the run sees it: writing texts, reading an answer line, and the key poll.
//
// The real console is a terminal in raw mode or, when standard input is not a terminal, plain
// piped lines (platform/terminal). Tests drive the run through a scripted console.
//
// The key poll is split in two so that a poll inside a character scan costs one load: the
// attention flag is raised (asynchronously) whenever a key or a signal may be waiting, and only
// then does the run ask TakeKey and PendingSignal what it is.
#ifndef UDCSPLIT_PLATFORM_CONSOLE_H_
#define UDCSPLIT_PLATFORM_CONSOLE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace udcsplit {

// The longest answer line; further typed characters are ignored, further piped bytes dropped.
inline constexpr size_t kMaxAnswerLength = 255;

enum class ReadOutcome {
  kEnter,      // the operator ended the line (end of piped input counts as Enter)
  kInterrupt,  // Ctrl-C while the line was typed
  kSignal,     // SIGTERM, SIGHUP or SIGQUIT arrived; PendingSignal() tells which
};

class Console {
 public:
  virtual ~Console() = default;

  // Clears the screen; does nothing when standard output is not a terminal.
  virtual void ClearScreen() = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Ends the console line ("\n").
  virtual void EndLine() = 0;
  // Reads one answer line after a prompt: the collected bytes, at most 255, without the line
  // end. In a terminal the typed characters are echoed and edited; the cursor is left at the
  // start of the next line.
  virtual ReadOutcome ReadLine(std::string& line) = 0;
  // Writes out what the console holds buffered.
  virtual void Flush() = 0;
  // Whether a write to the console failed (a full disk under a redirected output, say): what it
  // should have shown was lost.
  virtual bool WriteFailed() const { return false; }

  // While the files are opened, which may wait (for a FIFO's writer, say), Ctrl-C must still
  // end the program: a terminal then turns it into SIGINT again (`on`), until called with off.
  virtual void SetSignalKeys(bool on) { static_cast<void>(on); }

  // Key polls are live between StartKeyPolls and StopKeyPolls (the line loop); a key typed
  // before StartKeyPolls is seen by the first poll. StartKeyPolls throws RunError when keys
  // could not be seen during the run.
  virtual void StartKeyPolls() = 0;
  virtual void StopKeyPolls() = 0;

  // Whether a key can ever reach the polls: false when the console has no keyboard (answers piped
  // in), so that nothing but Ctrl-C or a signal can stop a run.
  virtual bool SeesKeys() const { return true; }

  // True when a key or a signal may be waiting. One relaxed load: safe at every scanned byte.
  bool Attention() const { return attention_.load(std::memory_order_relaxed); }
  // Takes the waiting key, if any (Ctrl-C counts as a key), and lowers the attention flag when
  // nothing else is waiting. Returns false when no key was waiting.
  virtual bool TakeKey(std::string& key) = 0;
  // SIGTERM, SIGHUP or SIGQUIT when one has arrived, else 0.
  virtual int PendingSignal() = 0;

  // Asks for a progress line while the key polls are live, for an input of `inputSize` bytes
  // (-1 when not known). Only a console on a terminal shows one.
  virtual void ShowProgress(int64_t /*inputSize*/) {}
  // The run's counts for the progress line: two relaxed stores, once a line.
  void NoteProgress(int64_t lines, int64_t bytes) {
    linesRead_.store(lines, std::memory_order_relaxed);
    bytesRead_.store(bytes, std::memory_order_relaxed);
  }

 protected:
  std::atomic<bool> attention_{false};
  std::atomic<int64_t> linesRead_{0};
  std::atomic<int64_t> bytesRead_{0};
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_CONSOLE_H_
