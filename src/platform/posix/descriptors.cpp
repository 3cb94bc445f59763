// The helpers of the POSIX files; see descriptors.h.
#include "platform/posix/descriptors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "platform/signals.h"

namespace udcsplit {

void CheckName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw RunError(kErrorBadFileName);
}

FileIdentity IdentityOfOpen(int fd) {
  struct stat info {};
  // The empty identity has `known` false, so SameFileAs matches it with no file.
  if (fstat(fd, &info) != 0) return {};
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

bool IsRegular(int fd, off_t* size) {
  struct stat info {};
  // On false, `size` is left untouched.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (size != nullptr) *size = info.st_size;
  return true;
}

int OpenInterruptibly(const std::string& name, int flags, mode_t mode) {
  for (;;) {
    // Termination is tested first, so it wins when Ctrl-C is pending as well, the same order as in
    // TakeSignalOutcome.
    if (const int signal = PendingTerminationSignal(); signal != 0) throw SignalExit{signal};
    if (TakeInterrupt()) throw OperatorAbort{};
    const int fd = open(name.c_str(), flags, mode);
    // After EINTR the loop returns to the two tests above; a signal that set neither flag just
    // leads to another open().
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

bool LockOutput(int fd) {
  for (;;) {
    // The lock belongs to this opening of the file, so a second open() of it is refused even
    // within the same process.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
}

}  // namespace udcsplit
