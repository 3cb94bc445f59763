// The console, tied together from its parts; see terminal.h.
#include "platform/terminal.h"

#include <optional>

#include "base/run_error.h"
#include "platform/answer_editor.h"
#include "platform/input_wait.h"
#include "platform/signals.h"

namespace udcsplit {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kCtrlCKey = "\x03";

}  // namespace

SystemConsole::SystemConsole(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      output_(outputFd),
      pipedLines_(inputFd, output_),
      keys_(inputFd, output_),
      keyWatcher_(inputFd, attention_) {
  InstallSignalHandlers();
  SetSignalAttention(&attention_);
  outputIsTerminal_ = IsTerminal(outputFd);
  if (!IsTerminal(inputFd_)) return;
  rawMode_ = std::make_unique<RawMode>(inputFd_);
  if (!rawMode_->active()) {
    rawMode_.reset();
    return;
  }
  terminal_ = true;
  keyWatcher_.OpenWake();
}

SystemConsole::~SystemConsole() {
  StopKeyPolls();
  Flush();
  ClearSignalAttention(&attention_);
  rawMode_.reset();
}

void SystemConsole::ClearScreen() {
  if (terminal_ && outputIsTerminal_ && TakesEscapes(outputFd_)) Write(kClearScreen);
}

void SystemConsole::Write(std::string_view bytes) { output_.Write(bytes); }

void SystemConsole::EndLine() { Write("\n"); }

void SystemConsole::Flush() { output_.Flush(); }

void SystemConsole::SetSignalKeys(bool on) {
  if (rawMode_ != nullptr) rawMode_->SetSignalKeys(on);
}

ReadOutcome SystemConsole::ReadLine(std::string& line) {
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

void SystemConsole::StartKeyPolls() {
  if ((!terminal_ && !progress_) || keyWatcher_.running()) return;
  const bool started =
      keyWatcher_.Start(terminal_ && (keys_.HasPending() || InputReadyNow(inputFd_)));
  // A run that could not see a key would run deaf to the operator: it does not start. Without
  // a terminal the thread only keeps the progress line, which the run can do without.
  if (!started && terminal_) throw RunError(kErrorOutOfMemory);
}

void SystemConsole::ShowProgress(int64_t inputSize) {
  // A run in the background of a shell keeps its progress to itself.
  if (!ForegroundTerminal(outputFd_) || !TakesEscapes(outputFd_) || progress_) return;
  progress_ = std::make_unique<ProgressLine>(outputFd_, linesRead_, bytesRead_, inputSize);
  keyWatcher_.KeepProgressLine(progress_.get());
  if (!terminal_) {
    keyWatcher_.WatchNoKeys();
    keyWatcher_.OpenWake();
  }
}

void SystemConsole::StopKeyPolls() {
  keyWatcher_.Stop();
  LowerAttention();
}

bool SystemConsole::TakeKey(std::string& key) {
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

bool SystemConsole::TakeTerminalKey(std::string& key) {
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

void SystemConsole::LowerAttention() {
  attention_.store(false);
  // Raised again when something arrived meanwhile; the handler and the watcher raise the flag
  // after setting their own, so nothing is lost between the two stores.
  if (keyWatcher_.KeyWaiting() || SignalWaiting()) attention_.store(true);
}

int SystemConsole::PendingSignal() { return PendingTerminationSignal(); }

}  // namespace udcsplit
