// The file system of a POSIX system: which file opens how, each failure mapped to an error
// number; the files themselves are FdSource, FdSink and FdRepairFile.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/run_error.h"
#include "platform/os_error.h"
#include "platform/path_folder.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/fd_repair_file.h"
#include "platform/posix/fd_sink.h"
#include "platform/posix/fd_source.h"

namespace udcsplit {
namespace {

// Standard input counts as a file of its own only when it is one: a terminal or a pipe that is
// also standard output is not "the input" that an output would overwrite.
FileIdentity IdentityOfStandardInput() {
  if (!IsRegular(STDIN_FILENO)) return {};
  return IdentityOfOpen(STDIN_FILENO);
}

int64_t RegularFileSize(int fd) {
  off_t size = 0;
  if (!IsRegular(fd, &size)) return -1;
  return static_cast<int64_t>(size);
}

int DuplicateStandard(int fd) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) ThrowOsError(errno, "-");
  return copy;
}

OpenedOutput OpenOutputWith(const std::string& name, int flags) {
  CheckName(name);
  // Opened without emptying it and created only when missing, so that the run knows which
  // files it made and a file that another program holds locked is left as it was.
  const int kFlags = O_WRONLY | O_CLOEXEC | (flags & ~O_TRUNC);
  OpenedOutput opened;
  int fd = OpenInterruptibly(name, kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = OpenInterruptibly(name, kFlags | O_CREAT | O_EXCL, 0666);
    opened.created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = OpenInterruptibly(name, kFlags);
  }
  if (fd < 0) ThrowOsError(errno, name);
  off_t size = 0;
  opened.regular = IsRegular(fd, &size);
  // Devices such as /dev/null are shared by every program: only plain files are locked.
  if (opened.regular && !LockOutput(fd)) {
    close(fd);
    throw RunError(kErrorFileInUse, name);
  }
  if ((flags & O_TRUNC) != 0 && size > 0) {
    while (ftruncate(fd, 0) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      ThrowOsError(error, name);
    }
    size = 0;
  }
  opened.size = static_cast<uint64_t>(size);
  opened.identity = IdentityOfOpen(fd);
  opened.sink = std::make_unique<FdSink>(fd, name);
  return opened;
}

}  // namespace

FileIdentity SystemFileSystem::IdentityOf(const std::string& name) {
  if (IsStandardStream(name)) return IdentityOfOpen(STDOUT_FILENO);
  struct stat info {};
  if (name.find('\0') != std::string::npos || stat(name.c_str(), &info) != 0) return {};
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

OpenedInput SystemFileSystem::OpenForReading(const std::string& name) {
  if (IsStandardStream(name)) {
    if (standardInputClosed_) throw RunError(kErrorIo);
    OpenedInput opened;
    opened.identity = IdentityOfStandardInput();
    opened.size = RegularFileSize(STDIN_FILENO);
    opened.source = std::make_unique<FdSource>(DuplicateStandard(STDIN_FILENO), name);
    return opened;
  }
  CheckName(name);
  const int fd = OpenInterruptibly(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowOsError(errno, name);
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    ThrowOsError(EISDIR, name);
  }
  OpenedInput opened;
  opened.identity = IdentityOfOpen(fd);
  opened.size = RegularFileSize(fd);
  opened.source = std::make_unique<FdSource>(fd, name);
  return opened;
}

OpenedOutput SystemFileSystem::OpenForAppend(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutputWith(name, O_APPEND);
}

OpenedOutput SystemFileSystem::OpenForWriting(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutputWith(name, O_TRUNC);
}

std::unique_ptr<ByteSink> SystemFileSystem::OpenFresh(const std::string& name) {
  CheckName(name);
  const int fd = OpenInterruptibly(
      name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) throw RunError(kErrorSameFile);
  if (fd < 0) ThrowOsError(errno, name);
  return std::make_unique<FdSink>(fd, name);
}

// Standard output is written as it stands whatever the mode.
OpenedOutput SystemFileSystem::StandardOutput(const std::string& name) const {
  if (standardOutputClosed_) throw RunError(kErrorDiskFull);
  OpenedOutput opened;
  opened.identity = IdentityOfOpen(STDOUT_FILENO);
  opened.sink = std::make_unique<FdSink>(DuplicateStandard(STDOUT_FILENO), name, false);
  return opened;
}

void SystemFileSystem::SyncFolderOf(const std::string& name) {
  CheckName(name);
  const std::string folder = FolderOf(name);
  const int fd = OpenInterruptibly(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowOsError(errno, folder);
  int result;
  do {
    result = fsync(fd);
  } while (result != 0 && errno == EINTR);
  const int error = errno;
  close(fd);
  // Some file systems cannot sync a folder; their entries are then as safe as they can be.
  if (result != 0 && error != EINVAL && error != EROFS) ThrowOsError(error, folder);
}

void SystemFileSystem::Rename(const std::string& from, const std::string& to) {
  CheckName(from);
  CheckName(to);
  if (rename(from.c_str(), to.c_str()) != 0) ThrowOsError(errno, to);
}

std::unique_ptr<RepairFile> SystemFileSystem::OpenForRepair(const std::string& name) {
  CheckName(name);
  const int fd = OpenInterruptibly(name, O_RDWR | O_CLOEXEC);
  if (fd < 0) ThrowOsError(errno, name);
  if (!IsRegular(fd)) {
    close(fd);
    throw RunError(kErrorAccessDenied);
  }
  if (!LockOutput(fd)) {
    close(fd);
    throw RunError(kErrorFileInUse, name);
  }
  return std::make_unique<FdRepairFile>(fd, name);
}

void SystemFileSystem::Remove(const std::string& name) {
  CheckName(name);
  if (unlink(name.c_str()) != 0 && errno != ENOENT) ThrowOsError(errno, name);
}

}  // namespace udcsplit
