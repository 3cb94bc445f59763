// The terminal's raw mode on POSIX; see raw_mode.h.
#include "platform/raw_mode.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/posix/signal_wake.h"

namespace udcsplit {

struct RawMode::Settings {
  struct termios saved {};
  struct termios raw {};
};

bool IsTerminal(int fd) { return isatty(fd) == 1; }

int TerminalColumns(int fd) {
  struct winsize size {};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool ForegroundTerminal(int fd) { return isatty(fd) == 1 && tcgetpgrp(fd) == getpgrp(); }

// A terminal that TERM leaves unnamed, or calls "dumb", would print escape sequences as text.
bool TakesEscapes(int /*fd*/) {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

RawMode::RawMode(int fd) : fd_(fd), settings_(std::make_unique<Settings>()) {
  struct termios& saved = settings_->saved;
  struct termios& raw = settings_->raw;
  if (tcgetattr(fd_, &saved) != 0) return;
  raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  SetTerminalToRestore(fd_, saved, raw);
  // TCSANOW, not TCSAFLUSH: keys typed ahead must stay.
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
    ClearTerminalToRestore();
    return;
  }
  active_ = true;
}

void RawMode::SetSignalKeys(bool on) {
  if (!active_) return;
  struct termios& raw = settings_->raw;
  if (on) {
    raw.c_lflag |= ISIG;
  } else {
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  SetTerminalToRestore(fd_, settings_->saved, raw);
  tcsetattr(fd_, TCSANOW, &raw);
}

RawMode::~RawMode() {
  if (!active_) return;
  tcsetattr(fd_, TCSANOW, &settings_->saved);
  ClearTerminalToRestore();
}

}  // namespace udcsplit
