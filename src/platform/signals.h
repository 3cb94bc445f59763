// The program's signal handlers, turned into flags that the console reads and the loop acts on.
//
// On POSIX (platform/posix/signals.cpp): SIGINT, SIGTERM, SIGHUP and SIGQUIT are the flags;
// SIGPIPE and SIGXFSZ are ignored, so that a closed output or a file size limit is a failed
// write, not an end; SIGTSTP and SIGCONT give the terminal back for a stop and take it into raw
// mode again afterwards. The handlers only set lock-free atomic flags, raise the console's
// attention flag, wake the waits (platform/posix/signal_wake.h) and, for SIGTERM, SIGHUP and
// SIGQUIT, put back the terminal settings saved by the raw-mode guard.
//
// On Windows (platform/windows/signals.cpp) the console's control events take their place:
// Ctrl-C is SIGINT, Ctrl-Break SIGTERM, and closing the console window (or the end of the
// session) SIGHUP, with the same numbers (2, 15, 1), so that the exit statuses are those of
// Linux. Both set the same flags (platform/signal_flags.h). Used by platform/terminal and
// platform/files (an open that waits).
#ifndef UDCSPLIT_PLATFORM_SIGNALS_H_
#define UDCSPLIT_PLATFORM_SIGNALS_H_

#include <atomic>

namespace udcsplit {

// Installs the handlers. On POSIX: without SA_RESTART, so that a blocking read, write or poll
// returns EINTR; SIGPIPE and SIGXFSZ ignored; SIGINT, SIGHUP, SIGQUIT and SIGTSTP stay ignored
// when they were ignored at start (a program started with nohup or in the background). Safe to
// call more than once.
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

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_SIGNALS_H_
