// The console's raw mode: no echo, no line editing, no signal keys, no flow control; output
// processing kept. On POSIX the terminal's settings (platform/posix), on Windows the console's
// input mode (platform/windows).
#ifndef UDCSPLIT_PLATFORM_RAW_MODE_H_
#define UDCSPLIT_PLATFORM_RAW_MODE_H_

#include <memory>

namespace udcsplit {

// True when `fd` (a descriptor; on Windows 0, 1 or 2 for the standard handles) is a terminal
// or a console.
bool IsTerminal(int fd);

// True when `fd` is a terminal whose foreground process group is this program's. From the
// background of a shell, changing its settings would stop the program (SIGTTOU), and reading
// it too (SIGTTIN). A Windows console has no background: there, IsTerminal.
bool ForegroundTerminal(int fd);

// True when the terminal `fd` shows escape sequences (cursor moves, erasing) instead of printing
// them: on POSIX when TERM names a terminal that is not "dumb"; on Windows when the console
// takes virtual-terminal sequences, which this turns on when it can.
bool TakesEscapes(int fd);

// How many columns the terminal `fd` is wide now, or 0 when it does not say. Asked again at every
// line drawn in place, so that a window made narrower or wider is followed.
int TerminalColumns(int fd);

// Raw mode for the life of the object; the settings are saved once and also handed to the
// handlers that end the program (SIGTERM, SIGHUP and SIGQUIT; on Windows Ctrl-Break and closing
// the console), which put them back when the run ends that way, and on POSIX to those of SIGTSTP
// and SIGCONT, which put them back for a stop and raw mode again after it.
class RawMode {
 public:
  explicit RawMode(int fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // False when the settings could not be read or changed; nothing is put back then.
  bool active() const { return active_; }

  // Lets the terminal turn Ctrl-C (and on POSIX Ctrl-\ and Ctrl-Z) into its signal again
  // (`on`), or makes them plain keys, as raw mode has them.
  void SetSignalKeys(bool on);

 private:
  struct Settings;  // the saved and the raw settings, of the system's own type

  int fd_;
  std::unique_ptr<Settings> settings_;
  bool active_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_RAW_MODE_H_
