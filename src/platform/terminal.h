// The real console: a terminal (on Windows a console) in raw mode, or plain lines when standard
// input is not one.
//
// The mode is chosen once, at construction. In terminal mode the answer line is read key by key
// (platform/terminal_keys) and edited with echo (platform/answer_editor), and a watcher thread
// (platform/key_watcher) raises the attention flag when a key is typed during the key polls and
// keeps the progress line of a long run (platform/progress_line). In
// piped mode the input is lines of answers (platform/piped_line_reader), nothing is echoed, no
// escape sequence is written and no key is ever seen. In both modes SIGINT counts as Ctrl-C and
// SIGTERM or SIGHUP end any wait (platform/signals). This class only ties those parts together;
// each part has its POSIX and its Windows implementation (platform/posix, platform/windows).
#ifndef UDCSPLIT_PLATFORM_TERMINAL_H_
#define UDCSPLIT_PLATFORM_TERMINAL_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/console_output.h"
#include "platform/key_watcher.h"
#include "platform/piped_line_reader.h"
#include "platform/progress_line.h"
#include "platform/raw_mode.h"
#include "platform/terminal_keys.h"

namespace udcsplit {

class SystemConsole : public Console {
 public:
  // Reads the console from `inputFd` and writes it to `outputFd` (-1 for none; on Windows 0, 1
  // and 2 are the standard handles); both stay open afterwards.
  // Installs the signal handlers. When `inputFd` is a terminal, it is in raw mode (no echo, no
  // line editing, no signal keys, no flow control; output processing kept) until destruction,
  // or until SIGTERM or SIGHUP puts the saved settings back.
  explicit SystemConsole(int inputFd = 0, int outputFd = 1);
  // Stops the key polls, flushes, and puts the terminal settings back.
  ~SystemConsole() override;
  SystemConsole(const SystemConsole&) = delete;
  SystemConsole& operator=(const SystemConsole&) = delete;

  // True in terminal mode, false in piped mode.
  bool terminal() const { return terminal_; }

  // Writes "\x1b[H\x1b[2J" in terminal mode when the output is a terminal too that takes escape
  // sequences (TakesEscapes).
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
  bool WriteFailed() const override { return output_.Failed(); }
  void SetSignalKeys(bool on) override;

  // Terminal mode only: a key already waiting raises the attention flag at once; later keys
  // raise it from a watcher thread. A watcher that cannot start is error 7 (out of memory,
  // as a thread's stack is what is missing then). Piped mode: nothing starts.
  void StartKeyPolls() override;
  // Ends the watcher; safe to call when it does not run.
  void StopKeyPolls() override;
  // `key` is "\x03" for a pending SIGINT, else the bytes of one waiting key with its escape
  // sequence ("" when the terminal reached its end). Bytes typed after that key stay unread.
  bool TakeKey(std::string& key) override;
  int PendingSignal() override;
  // When the output is a terminal in the foreground that takes escape sequences: the key
  // watcher's thread keeps a progress line from StartKeyPolls to StopKeyPolls (in piped mode
  // too, watching no key).
  void ShowProgress(int64_t inputSize) override;
  // Keys are seen in terminal mode only.
  bool SeesKeys() const override { return terminal_; }

 private:
  bool TakeTerminalKey(std::string& key);
  // Lowers the attention flag unless a key or a signal is still waiting.
  void LowerAttention();

  int inputFd_;
  int outputFd_;
  bool terminal_ = false;
  bool outputIsTerminal_ = false;
  std::unique_ptr<RawMode> rawMode_;
  ConsoleOutput output_;
  // Piped mode.
  PipedLineReader pipedLines_;
  // Terminal mode.
  TerminalKeys keys_;
  std::unique_ptr<ProgressLine> progress_;  // before the watcher, which erases it at its end
  KeyWatcher keyWatcher_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_TERMINAL_H_
