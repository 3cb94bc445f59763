// The calls that change a file's bytes, its size or the room reserved for it: the write family
// ("write", "writev", "pwrite", "pwritev"), "fallocate", and "ftruncate" or "truncate" (a
// truncation that shrinks the file first copies it, since the power cut may undo it).
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>

#include "power_cut/kept_copy.h"
#include "power_cut/names.h"
#include "power_cut/next.h"
#include "power_cut/traced_call.h"

namespace pc = udcsplit::power_cut;

namespace {

// The `before` of a truncation to `length`.
auto KeepingWhatIsCut(off_t length) {
  // OnDescriptor runs this under the lock and just before the call, with a size read under that
  // same lock, so no other traced call can change the file between the copy and the cut.
  return [length](int fd, const struct stat& info) {
    // Growing a file or keeping its size takes no bytes away: for a file of 40 bytes, a length of
    // 40 or 100 copies nothing, a length of 10 does.
    if (length >= info.st_size) return;
    char self[32];
    // KeepCopy wants a path and only a descriptor is at hand. This link leads to the open file
    // itself, even after a rename, and also works for the O_PATH descriptor of TruncatedByName.
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    char name[pc::kNameRoom] = "?";
    pc::NameOfOpen(fd, name);
    pc::KeepCopy(AT_FDCWD, self, info, name);
  };
}

// A truncation by name, traced through a descriptor that only names the file.
template <typename Call>
int TruncatedByName(const char* path, off_t length, Call call) {
  if (!pc::Tracing()) return call();
  // When the path cannot be opened, the real call still runs, so that the program gets its own
  // result and errno.
  const long fd = syscall(SYS_openat, AT_FDCWD, path, O_PATH | O_CLOEXEC);
  if (fd < 0) return call();
  // `call` still goes by path, because an O_PATH descriptor cannot be truncated; the descriptor
  // serves the fstat, the copy and the name in the trace.
  const int result =
      pc::OnDescriptor(static_cast<int>(fd), "truncate", nullptr, call, KeepingWhatIsCut(length));
  // The close may set errno, which the program must see as the truncation left it.
  const int error = errno;
  syscall(SYS_close, fd);
  errno = error;
  return result;
}

}  // namespace

extern "C" {

// Only a negative result counts as failure, so a short write is an event too; the line holds the
// file's size after the call, not the count written.
ssize_t write(int fd, const void* buffer, size_t count) {
  static auto* const next = pc::Next(&write, "write");
  return pc::OnDescriptor(fd, "write", nullptr, [&] { return next(fd, buffer, count); });
}

ssize_t writev(int fd, const iovec* parts, int count) {
  static auto* const next = pc::Next(&writev, "writev");
  return pc::OnDescriptor(fd, "writev", nullptr, [&] { return next(fd, parts, count); });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static auto* const next = pc::Next(&pwrite, "pwrite");
  return pc::OnDescriptor(fd, "pwrite", nullptr, [&] { return next(fd, buffer, count, offset); });
}

// Noted as "pwrite" like its twin, so the trace does not depend on which of the two entry points
// the program was built to call.
ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  static auto* const next = pc::Next(&pwrite64, "pwrite64");
  return pc::OnDescriptor(fd, "pwrite", nullptr, [&] { return next(fd, buffer, count, offset); });
}

// However many parts there are, the call is one event and so one step in the count towards the
// kill.
ssize_t pwritev(int fd, const iovec* parts, int count, off_t offset) {
  static auto* const next = pc::Next(&pwritev, "pwritev");
  return pc::OnDescriptor(fd, "pwritev", nullptr, [&] { return next(fd, parts, count, offset); });
}

ssize_t pwritev64(int fd, const iovec* parts, int count, off64_t offset) {
  static auto* const next = pc::Next(&pwritev64, "pwritev64");
  return pc::OnDescriptor(fd, "pwritev", nullptr, [&] { return next(fd, parts, count, offset); });
}

// The offset goes on unchanged, including -1, which stands for the file's current position.
ssize_t pwritev2(int fd, const iovec* parts, int count, off_t offset, int flags) {
  static auto* const next = pc::Next(&pwritev2, "pwritev2");
  return pc::OnDescriptor(fd, "pwritev", nullptr,
                          [&] { return next(fd, parts, count, offset, flags); });
}

ssize_t pwritev64v2(int fd, const iovec* parts, int count, off64_t offset, int flags) {
  static auto* const next = pc::Next(&pwritev64v2, "pwritev64v2");
  return pc::OnDescriptor(fd, "pwritev", nullptr,
                          [&] { return next(fd, parts, count, offset, flags); });
}

// With FALLOC_FL_KEEP_SIZE the size in the line stays as it was, since room reserved past the end
// is not part of it.
int fallocate(int fd, int mode, off_t offset, off_t length) {
  static auto* const next = pc::Next(&fallocate, "fallocate");
  return pc::OnDescriptor(fd, "fallocate", nullptr, [&] { return next(fd, mode, offset, length); });
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length) {
  static auto* const next = pc::Next(&fallocate64, "fallocate64");
  return pc::OnDescriptor(fd, "fallocate", nullptr, [&] { return next(fd, mode, offset, length); });
}

// The last argument runs first: the bytes past `length` must be copied while the file still has
// them.
int ftruncate(int fd, off_t length) {
  static auto* const next = pc::Next(&ftruncate, "ftruncate");
  return pc::OnDescriptor(
      fd, "ftruncate", nullptr, [&] { return next(fd, length); }, KeepingWhatIsCut(length));
}

int ftruncate64(int fd, off64_t length) {
  static auto* const next = pc::Next(&ftruncate64, "ftruncate64");
  return pc::OnDescriptor(
      fd, "ftruncate", nullptr, [&] { return next(fd, length); }, KeepingWhatIsCut(length));
}

int truncate(const char* path, off_t length) {
  static auto* const next = pc::Next(&truncate, "truncate");
  return TruncatedByName(path, length, [&] { return next(path, length); });
}

int truncate64(const char* path, off64_t length) {
  static auto* const next = pc::Next(&truncate64, "truncate64");
  return TruncatedByName(path, length, [&] { return next(path, length); });
}

}  // extern "C"
