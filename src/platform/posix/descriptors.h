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

// open() that a signal can end: a FIFO without a writer (or a reader) blocks in open() until
// one comes, so EINTR is not simply retried. A pending SIGTERM, SIGHUP or SIGQUIT throws
// SignalExit, and Ctrl-C OperatorAbort, as during the dialog. The flags are looked at before
// each try too, for a signal that came just before. Returns -1 with errno on failure.
int OpenInterruptibly(const std::string& name, int flags, mode_t mode = 0);

// Takes the exclusive lock of an output without waiting. False only when another open file
// holds it; where the file system has no locks, the file goes unlocked.
bool LockOutput(int fd);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_POSIX_DESCRIPTORS_H_
