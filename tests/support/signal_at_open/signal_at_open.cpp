// A shim that the tests preload into the built binary: the first open of a file whose name ends
// with $UDCSPLIT_SIGNAL_AT_OPEN has SIGTERM raised just before it, after every look the program
// takes at its signal flags. The signal lands where no look can see it, so a test shows
// whether an open that waits (a FIFO that nobody writes) still ends with it.
#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

// The entry points of glibc's fortified open, when the program is built with _FORTIFY_SOURCE.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" int __open_2(const char* path, int flags);
extern "C" int __open64_2(const char* path, int flags);
// NOLINTEND(bugprone-reserved-identifier)

namespace {

using OpenFunction = int(const char*, int, ...);

OpenFunction* Next(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) std::abort();
  return reinterpret_cast<OpenFunction*>(found);
}

void SignalBefore(const char* path) {
  static std::atomic<bool> raised{false};
  const char* ending = std::getenv("UDCSPLIT_SIGNAL_AT_OPEN");
  if (ending == nullptr || *ending == '\0' || raised.load()) return;
  const size_t length = std::strlen(path);
  const size_t endingLength = std::strlen(ending);
  if (length < endingLength || std::strcmp(path + length - endingLength, ending) != 0) return;
  if (!raised.exchange(true)) std::raise(SIGTERM);
}

mode_t ModeOf(int flags, va_list arguments) {
  const bool takesMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return takesMode ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static OpenFunction* const next = Next("open");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  SignalBefore(path);
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  static OpenFunction* const next = Next("open64");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  SignalBefore(path);
  return next(path, flags, mode);
}

int __open_2(const char* path, int flags) {
  static OpenFunction* const next = Next("open");
  SignalBefore(path);
  return next(path, flags);
}

int __open64_2(const char* path, int flags) {
  static OpenFunction* const next = Next("open64");
  SignalBefore(path);
  return next(path, flags);
}

}  // extern "C"
