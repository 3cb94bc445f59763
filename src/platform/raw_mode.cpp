// The terminal's raw mode; see raw_mode.h.
#include "platform/raw_mode.h"

#include <unistd.h>

#include "platform/signals.h"

namespace udcsplit {

bool ForegroundTerminal(int fd) { return isatty(fd) == 1 && tcgetpgrp(fd) == getpgrp(); }

RawMode::RawMode(int fd) : fd_(fd) {
  if (tcgetattr(fd_, &saved_) != 0) return;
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

RawMode::~RawMode() {
  if (!active_) return;
  tcsetattr(fd_, TCSANOW, &saved_);
  ClearTerminalToRestore();
}

}  // namespace udcsplit
