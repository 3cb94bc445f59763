// The POSIX console; see terminal.h.
#include "platform/terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "base/run_error.h"
#include "platform/answer_editor.h"
#include "platform/input_wait.h"
#include "platform/signals.h"

namespace udcsplit {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kCtrlCKey = "\x03";

// A terminal that TERM leaves unnamed, or calls "dumb", would print escape sequences as text.
bool TermTakesEscapes() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

}  // namespace

PosixConsole::PosixConsole(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      output_(outputFd),
      pipedLines_(inputFd, output_),
      keys_(inputFd, output_),
      keyWatcher_(inputFd, attention_) {
  InstallSignalHandlers();
  SetSignalAttention(&attention_);
  outputIsTerminal_ = isatty(outputFd) == 1;
  if (isatty(inputFd_) != 1) return;
  rawMode_ = std::make_unique<RawMode>(inputFd_);
  if (!rawMode_->active()) {
    rawMode_.reset();
    return;
  }
  terminal_ = true;
  keyWatcher_.OpenWakePipe();
}

PosixConsole::~PosixConsole() {
  StopKeyPolls();
  Flush();
  ClearSignalAttention(&attention_);
  rawMode_.reset();
}

void PosixConsole::ClearScreen() {
  if (terminal_ && outputIsTerminal_ && TermTakesEscapes()) Write(kClearScreen);
}

void PosixConsole::Write(std::string_view bytes) { output_.Write(bytes); }

void PosixConsole::EndLine() { Write("\n"); }

void PosixConsole::Flush() { output_.Flush(); }

void PosixConsole::SetSignalKeys(bool on) {
  if (rawMode_ != nullptr) rawMode_->SetSignalKeys(on);
}

ReadOutcome PosixConsole::ReadLine(std::string& line) {
  line.clear();
  if (std::optional<ReadOutcome> outcome = TakeSignalOutcome()) return *outcome;
  ReadOutcome outcome = ReadOutcome::kEnter;
  if (terminal_) {
    outcome = EditAnswer(keys_, output_, line);
  } else {
    outcome = pipedLines_.ReadLine(line);
    if (outcome == ReadOutcome::kEnter) EndLine();
  }
  Flush();
  return outcome;
}

void PosixConsole::StartKeyPolls() {
  if ((!terminal_ && !progress_) || keyWatcher_.running()) return;
  const bool started =
      keyWatcher_.Start(terminal_ && (keys_.HasPending() || InputReadyNow(inputFd_)));
  // A run that could not see a key would run deaf to the operator: it does not start. Without
  // a terminal the thread only keeps the progress line, which the run can do without.
  if (!started && terminal_) throw RunError(kErrorOutOfMemory);
}

void PosixConsole::ShowProgress(int64_t inputSize) {
  // A run in the background of a shell keeps its progress to itself.
  if (!ForegroundTerminal(outputFd_) || !TermTakesEscapes() || progress_) return;
  progress_ = std::make_unique<ProgressLine>(outputFd_, linesRead_, bytesRead_, inputSize);
  keyWatcher_.KeepProgressLine(progress_.get());
  if (!terminal_) {
    keyWatcher_.WatchNoKeys();
    keyWatcher_.OpenWakePipe();
  }
}

void PosixConsole::StopKeyPolls() {
  keyWatcher_.Stop();
  LowerAttention();
}

bool PosixConsole::TakeKey(std::string& key) {
  key.clear();
  bool taken = false;
  if (TakeInterrupt()) {
    key = kCtrlCKey;
    taken = true;
  } else if (keyWatcher_.KeyWaiting()) {
    taken = TakeTerminalKey(key);
    keyWatcher_.KeyTaken();
  }
  LowerAttention();
  return taken;
}

bool PosixConsole::TakeTerminalKey(std::string& key) {
  // The bytes may have gone meanwhile to a ReadLine.
  if (!keys_.HasPending() && !InputReadyNow(inputFd_)) return false;
  KeyKind kind = KeyKind::kIgnored;
  switch (keys_.Read(kind, key)) {
    case KeyRead::kKey:
    case KeyRead::kEnd:
      return true;
    case KeyRead::kSignal:
      break;
  }
  if (!TakeInterrupt()) return false;
  key = kCtrlCKey;
  return true;
}

void PosixConsole::LowerAttention() {
  attention_.store(false);
  // Raised again when something arrived meanwhile; the handler and the watcher raise the flag
  // after setting their own, so nothing is lost between the two stores.
  if (keyWatcher_.KeyWaiting() || SignalWaiting()) attention_.store(true);
}

int PosixConsole::PendingSignal() { return PendingTerminationSignal(); }

}  // namespace udcsplit
