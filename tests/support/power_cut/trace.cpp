// Writing the trace and counting its events. The trace is written with the kernel's own calls,
// one write per line on a descriptor of its own, so that a SIGKILL loses nothing and the shim
// never traces itself.
#include "power_cut/trace.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace udcsplit::power_cut {
namespace {

struct Settings {
  const char* trace = nullptr;
  unsigned long long after = 0;  // 0: never kill
};

const Settings& TheSettings() {
  static const Settings settings = [] {
    Settings read;
    read.trace = std::getenv("UDCSPLIT_POWER_CUT_TRACE");
    if (read.trace != nullptr && read.trace[0] == '\0') read.trace = nullptr;
    if (const char* after = std::getenv("UDCSPLIT_POWER_CUT_AFTER")) {
      read.after = std::strtoull(after, nullptr, 10);
    }
    return read;
  }();
  return settings;
}

std::mutex traceMutex;
int traceFd = -1;  // opened at the first line, when the program has settled its own descriptors
unsigned long long counted = 0;
unsigned long long copies = 0;

[[noreturn]] void Fail(const char* what) {
  char message[kNameRoom + 64];
  const int length = std::snprintf(message, sizeof message, "power cut shim: cannot %s %s\n", what,
                                   TheSettings().trace);
  [[maybe_unused]] const long ignored = syscall(SYS_write, 2, message, length);
  _exit(125);
}

void WriteLine(const char* line, size_t length) {
  if (traceFd < 0) {
    const long fd = syscall(SYS_openat, AT_FDCWD, TheSettings().trace,
                            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) Fail("open the trace");
    traceFd = static_cast<int>(fd);
    // Out of the way of a program that expects the lowest free numbers for its own files.
    const int high = fcntl(traceFd, F_DUPFD_CLOEXEC, 200);
    if (high >= 0) {
      syscall(SYS_close, traceFd);
      traceFd = high;
    }
  }
  for (size_t done = 0; done < length;) {
    const long n = syscall(SYS_write, traceFd, line + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("write the trace");
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool Tracing() { return TheSettings().trace != nullptr; }

TraceLock::TraceLock() { traceMutex.lock(); }
TraceLock::~TraceLock() { traceMutex.unlock(); }

void Note(const char* kind, const struct stat* info, const char* name, const char* second) {
  char size[24] = "-";
  if (info != nullptr && S_ISREG(info->st_mode)) {
    std::snprintf(size, sizeof size, "%lld", static_cast<long long>(info->st_size));
  }
  char line[2 * kNameRoom + 128];
  const int length =
      std::snprintf(line, sizeof line, "%s\t%llu:%llu\t%s\t%s%s%s\n", kind,
                    info != nullptr ? static_cast<unsigned long long>(info->st_dev) : 0ULL,
                    info != nullptr ? static_cast<unsigned long long>(info->st_ino) : 0ULL, size,
                    name, second != nullptr ? "\t" : "", second != nullptr ? second : "");
  WriteLine(line, std::min(static_cast<size_t>(length), sizeof line - 1));
}

void Event(const char* kind, const struct stat* info, const char* name, const char* second) {
  Note(kind, info, name, second);
  if (++counted != TheSettings().after) return;
  Note("kill", nullptr, "-");
  syscall(SYS_kill, getpid(), SIGKILL);
  // The lock stays held: no other thread's traced call runs while the signal lands.
  for (;;) pause();
}

void NextCopyName(char (&name)[kNameRoom]) {
  std::snprintf(name, sizeof name, "%s.kept.%llu", TheSettings().trace, ++copies);
}

}  // namespace udcsplit::power_cut
