// The real console: a terminal in raw mode, or plain lines when standard input is not a
// terminal.
//
// The mode is chosen once, at construction. In terminal mode the answer line is read key by key
// (platform/key_decoder) and edited with echo, and a watcher thread raises the attention flag
// when a key is typed during the key polls. In piped mode the input is lines of answers, nothing
// is echoed, no escape sequence is written and no key is ever seen. In both modes SIGINT counts
// as Ctrl-C and SIGTERM or SIGHUP end any wait (platform/signals). This file and signals.cpp are
// the only ones that touch the terminal.
#ifndef UDCSPLIT_PLATFORM_TERMINAL_H_
#define UDCSPLIT_PLATFORM_TERMINAL_H_

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace udcsplit {

// The longest answer line; further typed characters are ignored, further piped bytes dropped.
inline constexpr size_t kMaxAnswerLength = 255;

class RawMode;

class PosixConsole : public Console {
 public:
  // Reads the console from `inputFd` and writes it to `outputFd`; both stay open afterwards.
  // Installs the signal handlers. When `inputFd` is a terminal, it is in raw mode (no echo, no
  // line editing, no signal keys, no flow control; output processing kept) until destruction,
  // or until SIGTERM or SIGHUP puts the saved settings back.
  explicit PosixConsole(int inputFd = 0, int outputFd = 1);
  // Stops the key polls, flushes, and puts the terminal settings back.
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  // True in terminal mode, false in piped mode.
  bool terminal() const { return terminal_; }

  // Writes "\x1b[H\x1b[2J" in terminal mode when the output is a terminal too and TERM names
  // one that is not "dumb".
  void ClearScreen() override;
  // Buffered; written out by Flush, before every wait for input, and at destruction. A failed
  // write drops the bytes silently: there is nowhere to report it.
  void Write(std::string_view bytes) override;
  void EndLine() override;
  // Terminal mode: echo and editing (Backspace and Left remove the last character, Esc all of
  // them); Enter echoes "\n"; the end of the terminal counts as Enter. Bytes after the Enter stay
  // unread. Piped mode: one line without its "\n" and one "\r" before it, then "\n" is written;
  // the end of the input counts as Enter. Both: Ctrl-C or SIGINT is kInterrupt, SIGTERM or SIGHUP
  // kSignal; nothing is written for them.
  ReadOutcome ReadLine(std::string& line) override;
  void Flush() override;

  // Terminal mode only: a key already waiting raises the attention flag at once; later keys
  // raise it from a watcher thread. Piped mode: nothing starts.
  void StartKeyPolls() override;
  // Ends the watcher; safe to call when it does not run.
  void StopKeyPolls() override;
  // `key` is "\x03" for a pending SIGINT, else the bytes of one waiting key with its escape
  // sequence ("" when the terminal reached its end). Bytes typed after that key stay unread.
  bool TakeKey(std::string& key) override;
  int PendingSignal() override;

 private:
  enum class Wait { kReady, kTimeout, kSignal };
  enum class KeyRead { kKey, kEnd, kSignal };

  ReadOutcome ReadTerminalLine(std::string& line);
  ReadOutcome ReadPipedLine(std::string& line);
  void EraseLast(std::string& line);
  // Reads one whole key from the terminal: its kind and bytes.
  KeyRead ReadTerminalKey(KeyKind& kind, std::string& bytes);
  KeyRead TakePending(DecodedKey key, KeyKind& kind, std::string& bytes);
  bool TakeTerminalKey(std::string& key);
  // Fills the piped input buffer; false at the end of input or for a pending signal.
  bool RefillInput();
  // Waits until the input is readable, `timeoutMs` passed (-1: no limit) or a signal arrived.
  Wait WaitForInput(int timeoutMs);
  bool InputReadyNow() const;
  bool WaitUntilWritable() const;
  void WatchKeys();
  void WakeWatcher() const;
  // Lowers the attention flag unless a key or a signal is still waiting.
  void LowerAttention();

  int inputFd_;
  int outputFd_;
  bool terminal_ = false;
  bool outputIsTerminal_ = false;
  std::unique_ptr<RawMode> rawMode_;
  std::string output_;

  // Terminal mode: bytes read but not yet decoded into a key.
  std::string pending_;
  // Piped mode.
  std::array<char, 4096> input_{};
  size_t inputBegin_ = 0;
  size_t inputEnd_ = 0;
  bool inputEnded_ = false;

  std::thread watcher_;
  std::atomic<bool> keyWaiting_{false};
  std::atomic<bool> stopping_{false};
  int wakeReadFd_ = -1;
  int wakeWriteFd_ = -1;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_TERMINAL_H_
