// Running a call that the shim traces: the calls on a descriptor run untraced on what is neither
// a regular file nor (for a sync) a directory, so that the console, pipes and devices never wait
// for the lock; the others run under it, their line written once they succeeded, errno left as
// the call set it.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACED_CALL_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACED_CALL_H_

#include <sys/stat.h>

#include <cerrno>

#include "power_cut/names.h"
#include "power_cut/trace.h"

namespace udcsplit::power_cut {

// Notes the counted event `kind` on the file open as `fd`, as it stands now.
// REQUIRES: a TraceLock held.
inline void EventOn(int fd, const char* kind) {
  struct stat info {};
  char name[kNameRoom] = "?";
  fstat(fd, &info);
  NameOfOpen(fd, name);
  Event(kind, &info, name);
}

struct NothingBefore {
  void operator()(int /*fd*/, const struct stat& /*info*/) const {}
};

// Runs `call`, a call on `fd` that returns a negative number when it fails. On a regular file the
// event is `fileKind`, on a directory `directoryKind` (null: untraced). `before` is given the file
// as it stands under the lock, before the call.
template <typename Call, typename Before = NothingBefore>
auto OnDescriptor(int fd, const char* fileKind, const char* directoryKind, Call call,
                  Before before = {}) -> decltype(call()) {
  struct stat info {};
  if (!Tracing() || fstat(fd, &info) != 0) return call();
  const char* kind = S_ISREG(info.st_mode)   ? fileKind
                     : S_ISDIR(info.st_mode) ? directoryKind
                                             : nullptr;
  if (kind == nullptr) return call();
  TraceLock lock;
  if (fstat(fd, &info) == 0) before(fd, info);
  const auto result = call();
  if (result < 0) return result;
  const int error = errno;
  EventOn(fd, kind);
  errno = error;
  return result;
}

}  // namespace udcsplit::power_cut

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACED_CALL_H_
