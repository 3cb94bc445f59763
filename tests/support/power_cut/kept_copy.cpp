// Copying a file beside the trace with sendfile, straight through the kernel.
#include "power_cut/kept_copy.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace udcsplit::power_cut {

void KeepCopy(int dirfd, const char* path, const struct stat& info, const char* name) {
  char copy[kNameRoom];
  NextCopyName(copy);
  const long from = syscall(SYS_openat, dirfd, path, O_RDONLY | O_CLOEXEC);
  const long to =
      syscall(SYS_openat, AT_FDCWD, copy, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool copied = from >= 0 && to >= 0;
  for (off_t left = info.st_size; copied && left > 0;) {
    const ssize_t n =
        sendfile(static_cast<int>(to), static_cast<int>(from), nullptr, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    copied = n > 0;
    left -= n;
  }
  if (from >= 0) syscall(SYS_close, from);
  if (to >= 0) syscall(SYS_close, to);
  // Without its bytes the harness can only treat the file as gone, which it says when asked.
  Note("kept", &info, name, copied ? copy : "-");
}

}  // namespace udcsplit::power_cut
