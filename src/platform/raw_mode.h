// The terminal's raw mode: no echo, no line editing, no signal keys, no flow control; output
// processing kept.
#ifndef UDCSPLIT_PLATFORM_RAW_MODE_H_
#define UDCSPLIT_PLATFORM_RAW_MODE_H_

#include <termios.h>

namespace udcsplit {

// True when `fd` is a terminal whose foreground process group is this program's. From the
// background of a shell, changing its settings would stop the program (SIGTTOU), and reading
// it too (SIGTTIN).
bool ForegroundTerminal(int fd);

// Raw mode for the life of the object; the settings are saved once and also handed to the
// handlers of SIGTERM, SIGHUP and SIGQUIT, which put them back when the run ends by a signal,
// and of SIGTSTP and SIGCONT, which put them back for a stop and raw mode again after it.
class RawMode {
 public:
  explicit RawMode(int fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // False when the settings could not be read or changed; nothing is put back then.
  bool active() const { return active_; }

  // Lets the terminal turn Ctrl-C, Ctrl-\ and Ctrl-Z into their signals again (`on`), or makes
  // them plain keys, as raw mode has them.
  void SetSignalKeys(bool on);

 private:
  int fd_;
  struct termios saved_ {};
  struct termios raw_ {};
  bool active_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_RAW_MODE_H_
