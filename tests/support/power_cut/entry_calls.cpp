// The calls that change directory entries of regular files: "unlink" (unlink, unlinkat, remove)
// and "rename" (rename, renameat, renameat2). The bytes of the file that loses its name are
// copied first ("kept"), since the power cut may undo the call. A rename that exchanges two
// entries, and what is not a regular file, go untraced.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "power_cut/kept_copy.h"
#include "power_cut/names.h"
#include "power_cut/next.h"
#include "power_cut/trace.h"

namespace pc = udcsplit::power_cut;

namespace {

bool IsRegularEntry(int dirfd, const char* path, struct stat& info) {
  return fstatat(dirfd, path, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

template <typename Call>
int Unlinked(int dirfd, const char* path, Call call) {
  struct stat info {};
  if (!pc::Tracing() || !IsRegularEntry(dirfd, path, info)) return call();
  pc::TraceLock lock;
  if (!IsRegularEntry(dirfd, path, info)) return call();
  char name[pc::kNameRoom] = "?";
  pc::NameOfEntry(dirfd, path, name);
  pc::KeepCopy(dirfd, path, info, name);
  const int result = call();
  if (result != 0) return result;
  const int error = errno;
  pc::Event("unlink", &info, name);
  errno = error;
  return result;
}

template <typename Call>
int Renamed(int fromDir, const char* from, int toDir, const char* to, Call call) {
  struct stat info {};
  if (!pc::Tracing() || !IsRegularEntry(fromDir, from, info)) return call();
  pc::TraceLock lock;
  if (!IsRegularEntry(fromDir, from, info)) return call();
  char fromName[pc::kNameRoom] = "?";
  char toName[pc::kNameRoom] = "?";
  pc::NameOfEntry(fromDir, from, fromName);
  pc::NameOfEntry(toDir, to, toName);
  struct stat replaced {};
  if (IsRegularEntry(toDir, to, replaced) && replaced.st_ino != info.st_ino) {
    pc::KeepCopy(toDir, to, replaced, toName);
  }
  const int result = call();
  if (result != 0) return result;
  const int error = errno;
  fstatat(toDir, to, &info, AT_SYMLINK_NOFOLLOW);
  pc::Event("rename", &info, fromName, toName);
  errno = error;
  return result;
}

}  // namespace

extern "C" {

int unlink(const char* path) {
  static auto* const next = pc::Next(&unlink, "unlink");
  return Unlinked(AT_FDCWD, path, [&] { return next(path); });
}

int unlinkat(int dirfd, const char* path, int flags) {
  static auto* const next = pc::Next(&unlinkat, "unlinkat");
  if ((flags & AT_REMOVEDIR) != 0) return next(dirfd, path, flags);
  return Unlinked(dirfd, path, [&] { return next(dirfd, path, flags); });
}

int remove(const char* path) {
  static auto* const next = pc::Next(&remove, "remove");
  return Unlinked(AT_FDCWD, path, [&] { return next(path); });
}

int rename(const char* from, const char* to) {
  static auto* const next = pc::Next(&rename, "rename");
  return Renamed(AT_FDCWD, from, AT_FDCWD, to, [&] { return next(from, to); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static auto* const next = pc::Next(&renameat, "renameat");
  return Renamed(fromDir, from, toDir, to, [&] { return next(fromDir, from, toDir, to); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  static auto* const next = pc::Next(&renameat2, "renameat2");
  if ((flags & RENAME_EXCHANGE) != 0) return next(fromDir, from, toDir, to, flags);
  return Renamed(fromDir, from, toDir, to, [&] { return next(fromDir, from, toDir, to, flags); });
}

}  // extern "C"
