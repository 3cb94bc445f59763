// Resolving names through /proc/self/fd.
#include "power_cut/names.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace udcsplit::power_cut {

// readlink adds no terminator, so one byte of the room is held back for it. When the link cannot
// be read, `name` keeps what the caller put there, such as the "?" that EventOn starts with.
bool NameOfOpen(int fd, char (&name)[kNameRoom]) {
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, name, sizeof name - 1);
  if (length <= 0) return false;
  name[length] = '\0';
  return true;
}

bool NameOfPath(int dirfd, const char* path, char (&name)[kNameRoom]) {
  // O_PATH only names the file: it needs no read permission on it and does not wait on a FIFO.
  const long fd = syscall(SYS_openat, dirfd, path, O_PATH | O_CLOEXEC);
  if (fd < 0) return false;
  const bool known = NameOfOpen(static_cast<int>(fd), name);
  syscall(SYS_close, fd);
  return known;
}

bool NameOfEntry(int dirfd, const char* path, char (&name)[kNameRoom]) {
  char directory[kNameRoom] = ".";
  const char* last = path;
  if (const char* slash = std::strrchr(path, '/'); slash != nullptr) {
    // "d/f" gives "d" and "f"; "/f" must keep its slash, or the directory would be empty.
    const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length >= sizeof directory) return false;
    std::memcpy(directory, path, length);
    directory[length] = '\0';
    last = slash + 1;
  }
  char resolved[kNameRoom];
  if (!NameOfPath(dirfd, directory, resolved)) return false;
  // The root is the one directory whose name already ends in a slash.
  const char* separator = std::strcmp(resolved, "/") == 0 ? "" : "/";
  // snprintf returns the length it needed, so a name that was cut short is reported as false.
  const int length = std::snprintf(name, sizeof name, "%s%s%s", resolved, separator, last);
  return length > 0 && static_cast<size_t>(length) < sizeof name;
}

}  // namespace udcsplit::power_cut
