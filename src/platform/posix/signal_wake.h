// The parts of the POSIX signal handling that only the POSIX console and files use: the wake
// pipe that ends a poll() when a signal arrives, and the terminal settings that the handlers
// put back.
#ifndef UDCSPLIT_PLATFORM_POSIX_SIGNAL_WAKE_H_
#define UDCSPLIT_PLATFORM_POSIX_SIGNAL_WAKE_H_

#include <termios.h>

namespace udcsplit {

// The settings that SIGTERM, SIGHUP, SIGQUIT, SIGTSTP (and the end of the program through exit)
// put back on the terminal `fd` until ClearTerminalToRestore, and the raw settings that SIGCONT
// puts on it again.
void SetTerminalToRestore(int fd, const struct termios& settings, const struct termios& raw);
void ClearTerminalToRestore();

// A file descriptor that becomes readable when a signal arrives, for poll(); -1 when the wake
// pipe could not be made (the flags still work, a wait may then miss a signal).
int SignalWakeFd();
// Empties the wake pipe; the flags keep what arrived.
void DrainSignalWake();

// Opens a pipe for waking a poll(), as the wake pipe is: both ends non-blocking and closed on
// exec. Returns false (and leaves nothing open) on failure.
bool OpenWakePipe(int fds[2]);
// Reads a non-blocking pipe empty.
void DrainPipe(int fd);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_POSIX_SIGNAL_WAKE_H_
