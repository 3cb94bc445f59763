// The terminal's raw mode; see raw_mode.h.
#include "platform/raw_mode.h"

#include <unistd.h>

#include "platform/signals.h"

namespace udcsplit {

bool ForegroundTerminal(int fd) { return isatty(fd) == 1 && tcgetpgrp(fd) == getpgrp(); }

RawMode::RawMode(int fd) : fd_(fd) {
  if (tcgetattr(fd_, &saved_) != 0) return;
  raw_ = saved_;
  raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw_.c_iflag &= ~static_cast<tcflag_t>(IXON);
  // A read blocks until one byte is there and then returns without a timer.
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  // Registered before the change, so a signal that ends the program in between still finds the
  // settings to put back.
  SetTerminalToRestore(fd_, saved_, raw_);
  // TCSANOW, not TCSAFLUSH: keys typed ahead must stay.
  if (tcsetattr(fd_, TCSANOW, &raw_) != 0) {
    ClearTerminalToRestore();
    return;
  }
  active_ = true;
}

void RawMode::SetSignalKeys(bool on) {
  if (!active_) return;
  if (on) {
    raw_.c_lflag |= ISIG;
  } else {
    raw_.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  SetTerminalToRestore(fd_, saved_, raw_);
  tcsetattr(fd_, TCSANOW, &raw_);
}

RawMode::~RawMode() {
  if (!active_) return;
  // Restored first, then unregistered: a signal between the two steps merely sets the same
  // settings again.
  tcsetattr(fd_, TCSANOW, &saved_);
  ClearTerminalToRestore();
}

}  // namespace udcsplit
