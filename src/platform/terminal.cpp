// The POSIX console; see terminal.h.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/signals.h"

namespace udcsplit {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kErase = "\b \b";
constexpr std::string_view kCtrlCKey = "\x03";
// How long a lone ESC waits for the rest of an escape sequence.
constexpr int kEscapeWaitMs = 50;
constexpr size_t kFlushThreshold = 8192;

std::optional<ReadOutcome> TakeSignalOutcome() {
  if (PendingTerminationSignal() != 0) {
    return ReadOutcome::kSignal;
  }
  if (TakeInterrupt()) {
    return ReadOutcome::kInterrupt;
  }
  return std::nullopt;
}

bool SignalWaiting() { return InterruptPending() || PendingTerminationSignal() != 0; }

// A terminal that TERM leaves unnamed, or calls "dumb", would print escape sequences as text.
bool TermTakesEscapes() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

}  // namespace

// Raw mode for the life of the object; the settings are saved once and also handed to the
// SIGTERM/SIGHUP handler.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) {
      return;
    }
    struct termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    SetTerminalToRestore(fd_, saved_);
    // TCSANOW, not TCSAFLUSH: keys typed ahead must stay.
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
      ClearTerminalToRestore();
      return;
    }
    active_ = true;
  }

  ~RawMode() {
    if (!active_) {
      return;
    }
    tcsetattr(fd_, TCSANOW, &saved_);
    ClearTerminalToRestore();
  }

  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  bool active() const { return active_; }

 private:
  int fd_;
  struct termios saved_ {};
  bool active_ = false;
};

PosixConsole::PosixConsole(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {
  InstallSignalHandlers();
  SetSignalAttention(&attention_);
  outputIsTerminal_ = isatty(outputFd_) == 1;
  if (isatty(inputFd_) != 1) {
    return;
  }
  rawMode_ = std::make_unique<RawMode>(inputFd_);
  if (!rawMode_->active()) {
    rawMode_.reset();
    return;
  }
  terminal_ = true;
  int fds[2];
  if (OpenWakePipe(fds)) {
    wakeReadFd_ = fds[0];
    wakeWriteFd_ = fds[1];
  }
}

PosixConsole::~PosixConsole() {
  StopKeyPolls();
  Flush();
  ClearSignalAttention(&attention_);
  rawMode_.reset();
  if (wakeReadFd_ >= 0) {
    close(wakeReadFd_);
  }
  if (wakeWriteFd_ >= 0) {
    close(wakeWriteFd_);
  }
}

void PosixConsole::ClearScreen() {
  if (terminal_ && outputIsTerminal_ && TermTakesEscapes()) {
    Write(kClearScreen);
  }
}

void PosixConsole::Write(std::string_view bytes) {
  output_.append(bytes);
  if (output_.size() >= kFlushThreshold) {
    Flush();
  }
}

void PosixConsole::EndLine() { Write("\n"); }

void PosixConsole::Flush() {
  size_t done = 0;
  while (done < output_.size()) {
    const ssize_t written = write(outputFd_, output_.data() + done, output_.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
      continue;
    }
    // A write that blocks may never end; once SIGTERM or SIGHUP arrived, the bytes are dropped.
    if (written < 0 && errno == EINTR && PendingTerminationSignal() == 0) {
      continue;
    }
    if (written < 0 && errno == EAGAIN && WaitUntilWritable()) {
      continue;
    }
    break;
  }
  output_.clear();
}

bool PosixConsole::WaitUntilWritable() const {
  while (PendingTerminationSignal() == 0) {
    struct pollfd fds[2] = {{outputFd_, POLLOUT, 0}, {SignalWakeFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) {
      return false;
    }
    if (fds[1].revents != 0) {
      DrainSignalWake();
    }
    if (fds[0].revents != 0) {
      return true;
    }
  }
  return false;
}

PosixConsole::Wait PosixConsole::WaitForInput(int timeoutMs) {
  if (timeoutMs != 0) {
    Flush();
  }
  for (;;) {
    if (SignalWaiting()) {
      return Wait::kSignal;
    }
    struct pollfd fds[2] = {{inputFd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready == 0) {
      return Wait::kTimeout;
    }
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Wait::kReady;  // the read that follows meets the failure
    }
    if (fds[1].revents != 0) {
      DrainSignalWake();
    }
    if (fds[0].revents != 0) {
      return Wait::kReady;
    }
  }
}

bool PosixConsole::InputReadyNow() const {
  struct pollfd fd = {inputFd_, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&fd, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

ReadOutcome PosixConsole::ReadLine(std::string& line) {
  line.clear();
  if (std::optional<ReadOutcome> outcome = TakeSignalOutcome()) {
    return *outcome;
  }
  const ReadOutcome outcome = terminal_ ? ReadTerminalLine(line) : ReadPipedLine(line);
  Flush();
  return outcome;
}

ReadOutcome PosixConsole::ReadTerminalLine(std::string& line) {
  for (;;) {
    KeyKind kind = KeyKind::kIgnored;
    std::string bytes;
    const KeyRead read = ReadTerminalKey(kind, bytes);
    if (read == KeyRead::kSignal) {
      if (std::optional<ReadOutcome> outcome = TakeSignalOutcome()) {
        return *outcome;
      }
      continue;
    }
    if (read == KeyRead::kEnd) {
      kind = KeyKind::kEnter;
    }
    switch (kind) {
      case KeyKind::kChar:
        if (line.size() < kMaxAnswerLength) {
          line += bytes;
          Write(bytes);
        }
        break;
      case KeyKind::kBackspace:
      case KeyKind::kLeft:
        EraseLast(line);
        break;
      case KeyKind::kEsc:
        while (!line.empty()) {
          EraseLast(line);
        }
        break;
      case KeyKind::kEnter:
        EndLine();
        return ReadOutcome::kEnter;
      case KeyKind::kCtrlC:
        return ReadOutcome::kInterrupt;
      default:
        break;
    }
  }
}

void PosixConsole::EraseLast(std::string& line) {
  if (line.empty()) {
    return;
  }
  line.pop_back();
  Write(kErase);
}

PosixConsole::KeyRead PosixConsole::ReadTerminalKey(KeyKind& kind, std::string& bytes) {
  for (;;) {
    if (!pending_.empty()) {
      const DecodedKey key = DecodeKey(pending_, true);
      if (key.kind != KeyKind::kIncomplete) {
        return TakePending(key, kind, bytes);
      }
    }
    const Wait wait = WaitForInput(pending_.empty() ? -1 : kEscapeWaitMs);
    if (wait == Wait::kSignal) {
      return KeyRead::kSignal;
    }
    if (wait == Wait::kTimeout) {
      return TakePending(DecodeKey(pending_, false), kind, bytes);
    }
    // One byte at a time, so that what follows the key stays in the terminal.
    char byte = 0;
    const ssize_t count = read(inputFd_, &byte, 1);
    if (count == 1) {
      pending_ += byte;
      continue;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    // End of the terminal (0, or EIO after a hang-up).
    if (pending_.empty()) {
      return KeyRead::kEnd;
    }
    return TakePending(DecodeKey(pending_, false), kind, bytes);
  }
}

PosixConsole::KeyRead PosixConsole::TakePending(DecodedKey key, KeyKind& kind, std::string& bytes) {
  kind = key.kind;
  bytes.assign(pending_, 0, key.length);
  pending_.erase(0, key.length);
  return KeyRead::kKey;
}

ReadOutcome PosixConsole::ReadPipedLine(std::string& line) {
  // One byte more than the answer keeps, so that a "\r" before the "\n" can still be removed.
  constexpr size_t kKept = kMaxAnswerLength + 1;
  size_t length = 0;
  char last = 0;
  for (;;) {
    if (inputBegin_ == inputEnd_ && !RefillInput()) {
      if (std::optional<ReadOutcome> outcome = TakeSignalOutcome()) {
        return *outcome;
      }
      break;  // the end of input ends the line
    }
    const std::string_view chunk(input_.data() + inputBegin_, inputEnd_ - inputBegin_);
    const size_t newline = chunk.find('\n');
    const std::string_view part = chunk.substr(0, newline);
    line.append(part.substr(0, kKept - line.size()));
    length += part.size();
    if (!part.empty()) {
      last = part.back();
    }
    inputBegin_ += part.size();
    if (newline != std::string_view::npos) {
      ++inputBegin_;
      if (last == '\r' && length <= kKept) {
        line.pop_back();
      }
      break;
    }
  }
  if (line.size() > kMaxAnswerLength) {
    line.resize(kMaxAnswerLength);
  }
  EndLine();
  return ReadOutcome::kEnter;
}

bool PosixConsole::RefillInput() {
  while (!inputEnded_) {
    if (WaitForInput(-1) == Wait::kSignal) {
      return false;
    }
    const ssize_t count = read(inputFd_, input_.data(), input_.size());
    if (count > 0) {
      inputBegin_ = 0;
      inputEnd_ = static_cast<size_t>(count);
      return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    inputEnded_ = true;
  }
  return false;
}

void PosixConsole::StartKeyPolls() {
  if (!terminal_ || watcher_.joinable()) {
    return;
  }
  if (!pending_.empty() || InputReadyNow()) {
    keyWaiting_.store(true);
    attention_.store(true);
  }
  if (wakeReadFd_ < 0) {
    return;  // a watcher that cannot be woken could not be stopped
  }
  stopping_.store(false);
  // The watcher blocks every signal, so that signals always interrupt the main thread's waits.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    watcher_ = std::thread([this] { WatchKeys(); });
  } catch (const std::system_error&) {
    // Without a thread only the key already waiting is seen; the run goes on.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void PosixConsole::StopKeyPolls() {
  if (watcher_.joinable()) {
    stopping_.store(true);
    WakeWatcher();
    watcher_.join();
  }
  keyWaiting_.store(false);
  LowerAttention();
}

void PosixConsole::WatchKeys() {
  for (;;) {
    // Once a key is waiting, only the wake pipe is watched: the terminal stays readable until
    // TakeKey reads it, and watching it would spin.
    const int watched = keyWaiting_.load() ? -1 : inputFd_;
    struct pollfd fds[2] = {{watched, POLLIN, 0}, {wakeReadFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    if (fds[1].revents != 0) {
      DrainPipe(wakeReadFd_);
      if (stopping_.load()) {
        return;
      }
    }
    if (fds[0].revents != 0) {
      keyWaiting_.store(true);
      attention_.store(true);
    }
  }
}

void PosixConsole::WakeWatcher() const {
  const char byte = 0;
  // A full pipe is already readable.
  [[maybe_unused]] const ssize_t written = write(wakeWriteFd_, &byte, 1);
}

bool PosixConsole::TakeKey(std::string& key) {
  key.clear();
  bool taken = false;
  if (TakeInterrupt()) {
    key = kCtrlCKey;
    taken = true;
  } else if (keyWaiting_.load()) {
    taken = TakeTerminalKey(key);
    keyWaiting_.store(false);
    if (watcher_.joinable()) {
      WakeWatcher();
    }
  }
  LowerAttention();
  return taken;
}

bool PosixConsole::TakeTerminalKey(std::string& key) {
  // The bytes may have gone meanwhile to a ReadLine.
  if (pending_.empty() && !InputReadyNow()) {
    return false;
  }
  KeyKind kind = KeyKind::kIgnored;
  switch (ReadTerminalKey(kind, key)) {
    case KeyRead::kKey:
    case KeyRead::kEnd:
      return true;
    case KeyRead::kSignal:
      break;
  }
  if (!TakeInterrupt()) {
    return false;
  }
  key = kCtrlCKey;
  return true;
}

void PosixConsole::LowerAttention() {
  attention_.store(false);
  // Raised again when something arrived meanwhile; the handler and the watcher raise the flag
  // after setting their own, so nothing is lost between the two stores.
  if (keyWaiting_.load() || SignalWaiting()) {
    attention_.store(true);
  }
}

int PosixConsole::PendingSignal() { return PendingTerminationSignal(); }

}  // namespace udcsplit
