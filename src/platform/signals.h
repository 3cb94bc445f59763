// The program's signal handlers: SIGINT, SIGTERM, SIGHUP and SIGQUIT are turned into flags that
// the console reads; SIGPIPE and SIGXFSZ are ignored, so that a closed output or a file size
// limit is a failed write, not an end; SIGTSTP and SIGCONT give the terminal back for a stop and
// take it into raw mode again afterwards.
//
// The handlers only set lock-free atomic flags, raise the console's attention flag, write one
// byte to a wake pipe (so that a wait that began just before the signal still ends) and, for
// SIGTERM, SIGHUP and SIGQUIT, put back the terminal settings saved by the raw-mode guard. The
// loop acts on the flags. Used by platform/terminal and platform/files (an open that waits).
#ifndef UDCSPLIT_PLATFORM_SIGNALS_H_
#define UDCSPLIT_PLATFORM_SIGNALS_H_

#include <atomic>

struct termios;

namespace udcsplit {

// Installs the handlers (without SA_RESTART, so that a blocking read, write or poll returns
// EINTR) and ignores SIGPIPE and SIGXFSZ. SIGINT, SIGHUP, SIGQUIT and SIGTSTP stay ignored when
// they were ignored at start (a program started with nohup or in the background). Safe to call
// more than once.
void InstallSignalHandlers();

// SIGTERM, SIGHUP or SIGQUIT (the first that arrived), else 0. Stays set: the program is ending.
int PendingTerminationSignal();

// True when a SIGINT arrived and was not taken yet.
bool InterruptPending();
// Takes a pending SIGINT: true when there was one.
bool TakeInterrupt();

// The flag that every handled signal raises, or nullptr for none. It is raised at once when a
// signal is already pending. `flag` must outlive its registration.
void SetSignalAttention(std::atomic<bool>* flag);
// Removes `flag` if it is the registered one.
void ClearSignalAttention(std::atomic<bool>* flag);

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

#endif  // UDCSPLIT_PLATFORM_SIGNALS_H_
