// The opens that create or truncate a file, or open one for writing: "create" for a new file;
// "open" with its size for an existing one (the harness learns there what it held before the
// run), then "truncate" when the open empties it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>

#include "power_cut/kept_copy.h"
#include "power_cut/names.h"
#include "power_cut/next.h"
#include "power_cut/trace.h"

// The entry points of glibc's fortified open, when the program is built with _FORTIFY_SOURCE.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" int __open_2(const char* path, int flags);
extern "C" int __open64_2(const char* path, int flags);
extern "C" int __openat_2(int dirfd, const char* path, int flags);
extern "C" int __openat64_2(int dirfd, const char* path, int flags);
// NOLINTEND(bugprone-reserved-identifier)

namespace pc = udcsplit::power_cut;

namespace {

bool MayChange(int flags) {
  return (flags & (O_CREAT | O_TRUNC)) != 0 || (flags & O_ACCMODE) != O_RDONLY;
}

bool TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

// Runs `call`, an open of `path` relative to `dirfd` with `flags`. What is not a regular file (a
// directory, O_TMPFILE, a FIFO that may wait for its other end, a device) opens untraced. The
// bytes that O_TRUNC takes away are copied before the open: the power cut may undo it.
template <typename Call>
int Opened(int dirfd, const char* path, int flags, Call call) {
  struct stat before {};
  if (!pc::Tracing() || !MayChange(flags)) return call();
  if (fstatat(dirfd, path, &before, 0) == 0 && !S_ISREG(before.st_mode)) return call();
  pc::TraceLock lock;
  const bool existed = fstatat(dirfd, path, &before, 0) == 0;
  const bool truncates = existed && (flags & O_TRUNC) != 0;
  char name[pc::kNameRoom] = "?";
  if (existed) {
    pc::NameOfPath(dirfd, path, name);
    pc::Note("open", &before, name);
    if (truncates && before.st_size > 0) pc::KeepCopy(dirfd, path, before, name);
  }
  const int fd = call();
  if (fd < 0) return fd;
  const int error = errno;
  struct stat after {};
  fstat(fd, &after);
  if (!existed) {
    pc::NameOfOpen(fd, name);
    pc::Event("create", &after, name);
  } else if (truncates) {
    pc::Event("truncate", &after, name);
  }
  errno = error;
  return fd;
}

mode_t ModeOf(int flags, va_list arguments) {
  return TakesMode(flags) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static auto* const next = pc::Next(&open, "open");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return Opened(AT_FDCWD, path, flags, [&] { return next(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
  static auto* const next = pc::Next(&open64, "open64");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return Opened(AT_FDCWD, path, flags, [&] { return next(path, flags, mode); });
}

int openat(int dirfd, const char* path, int flags, ...) {
  static auto* const next = pc::Next(&openat, "openat");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return Opened(dirfd, path, flags, [&] { return next(dirfd, path, flags, mode); });
}

int openat64(int dirfd, const char* path, int flags, ...) {
  static auto* const next = pc::Next(&openat64, "openat64");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return Opened(dirfd, path, flags, [&] { return next(dirfd, path, flags, mode); });
}

int creat(const char* path, mode_t mode) {
  static auto* const next = pc::Next(&creat, "creat");
  return Opened(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, [&] { return next(path, mode); });
}

int creat64(const char* path, mode_t mode) {
  static auto* const next = pc::Next(&creat64, "creat64");
  return Opened(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, [&] { return next(path, mode); });
}

// NOLINTBEGIN(bugprone-reserved-identifier)
int __open_2(const char* path, int flags) {
  static auto* const next = pc::Next(&__open_2, "__open_2");
  return Opened(AT_FDCWD, path, flags, [&] { return next(path, flags); });
}

int __open64_2(const char* path, int flags) {
  static auto* const next = pc::Next(&__open64_2, "__open64_2");
  return Opened(AT_FDCWD, path, flags, [&] { return next(path, flags); });
}

int __openat_2(int dirfd, const char* path, int flags) {
  static auto* const next = pc::Next(&__openat_2, "__openat_2");
  return Opened(dirfd, path, flags, [&] { return next(dirfd, path, flags); });
}

int __openat64_2(int dirfd, const char* path, int flags) {
  static auto* const next = pc::Next(&__openat64_2, "__openat64_2");
  return Opened(dirfd, path, flags, [&] { return next(dirfd, path, flags); });
}
// NOLINTEND(bugprone-reserved-identifier)

}  // extern "C"
