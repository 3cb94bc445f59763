// What the POSIX files share: looking at an open descriptor, opening that a signal can end, and
// the lock of an output. Only for the files of platform/posix.
#ifndef UDCSPLIT_PLATFORM_POSIX_DESCRIPTORS_H_
#define UDCSPLIT_PLATFORM_POSIX_DESCRIPTORS_H_

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace udcsplit {

// Refuses (error 64) a name that the system would read differently from what the operator
// typed: an empty one, or one with a NUL byte, which would silently cut it short.
void CheckName(const std::string& name);

FileIdentity IdentityOfOpen(int fd);

// True when `fd` is a regular file; its size goes to `size` when given.
bool IsRegular(int fd, off_t* size = nullptr);

// open() that a signal can end. A FIFO opened for reading waits for a writer and one opened for
// writing for a reader, for as long as the other program likes: a pending SIGTERM, SIGHUP or
// SIGQUIT ends the wait with SignalExit, and Ctrl-C with OperatorAbort, as during the dialog.
// The open itself never waits (O_NONBLOCK, cleared again before the descriptor is returned):
// the wait is a poll that the signal's wake byte ends, so a signal that comes just after the
// last look at the flags is not lost. `flags` are without O_NONBLOCK. Returns -1 with errno on
// failure.
int OpenInterruptibly(const std::string& name, int flags, mode_t mode = 0);

// Waits until the pipe, FIFO or terminal `fd` can be read (or its writer has gone). A pending
// termination signal throws SignalExit; the flag is looked at before the wait and the wake
// byte ends it, so one that comes just before is not missed. Ctrl-C keeps its flag for the
// poll between lines. Returns without throwing when the poll fails: the read then reports it.
void WaitReadable(int fd);

// Takes the exclusive lock of an output without waiting. False only when another open file
// holds it; where the file system has no locks, the file goes unlocked.
bool LockOutput(int fd);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_POSIX_DESCRIPTORS_H_
