// Files on a POSIX system: open, read, append, close, each failure mapped to an error number.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/run_error.h"
#include "platform/os_error.h"

namespace udcsplit {
namespace {

// A name the system would read differently from what the operator typed is refused: a NUL byte
// would silently cut it short.
void CheckName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw RunError(kErrorBadFileName);
}

FileIdentity IdentityOfOpen(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return {};
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

// Standard input counts as a file of its own only when it is one: a terminal or a pipe that is
// also standard output is not "the input" that an output would overwrite.
FileIdentity IdentityOfStandardInput() {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return IdentityOfOpen(STDIN_FILENO);
}

int64_t RegularFileSize(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

int DuplicateStandard(int fd) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) ThrowOsError(errno, "-");
  return copy;
}

class FdSource : public ByteSource {
 public:
  FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~FdSource() override { close(fd_); }
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;

  size_t Read(char* buffer, size_t capacity) override {
    for (;;) {
      const ssize_t n = read(fd_, buffer, capacity);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) ThrowOsError(errno, name_);
    }
  }

 private:
  int fd_;
  std::string name_;
};

// An output file. Room on the disk is reserved a few megabytes ahead of the data: each write
// then lands in blocks that are already the file's, where the file system would otherwise
// reserve them block by block, at a cost that a long run would pay in write().
// The room reserved past the end of the data is given back when the file is closed. Reserving
// is only a help and never an error: where the file system cannot do it (not a regular file,
// not supported, no room left), the writes go on without it and report their own failures.
class FdSink : public ByteSink {
 public:
  // Standard output is never given room ahead: where its offset stands in the file is not ours
  // to know, so cutting the file back at the close could cut what another program wrote.
  FdSink(int fd, std::string name, bool reserve = true) : fd_(fd), name_(std::move(name)) {
    struct stat info {};
    if (reserve && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
      reserving_ = true;
      end_ = info.st_size;
      reservedEnd_ = end_;
    }
  }
  ~FdSink() override {
    if (fd_ < 0) return;
    GiveBackReservedRoom();
    close(fd_);
  }
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;

  void Write(std::string_view bytes) override {
    if (fd_ < 0) throw RunError(kErrorIo);
    if (reserving_ && end_ + static_cast<off_t>(bytes.size()) > reservedEnd_) {
      ReserveFrom(end_, bytes.size());
    }
    while (!bytes.empty()) {
      const ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowOsError(errno, name_);
      }
      // A write that takes nothing and reports nothing has found no room.
      if (n == 0) ThrowOsError(ENOSPC, name_);
      bytes.remove_prefix(static_cast<size_t>(n));
      end_ += n;
    }
  }

  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    GiveBackReservedRoom();
    fd_ = -1;
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    if (close(fd) != 0 && errno != EINTR) ThrowOsError(errno, name_);
  }

 private:
  static constexpr off_t kReserveStep = off_t{4} << 20;

  // Reserves at least `size` bytes, and a whole step, from `from` on, leaving the file's size
  // as it is.
  void ReserveFrom(off_t from, size_t size) {
#ifdef FALLOC_FL_KEEP_SIZE
    const off_t length = std::max(kReserveStep, static_cast<off_t>(size));
    if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, from, length) == 0) {
      reservedEnd_ = from + length;
      reservedAny_ = true;
    } else if (errno != EINTR) {
      reserving_ = false;
    }
#else
    (void)from;
    (void)size;
    reserving_ = false;
#endif
  }

  // Cutting the file to the size it has frees the blocks reserved past its end. Only when the
  // file ends where this run's writes left it: a file that somebody else has added to since is
  // left alone, reserve and all.
  void GiveBackReservedRoom() {
    if (!reservedAny_) return;
    reservedAny_ = false;
    struct stat info {};
    if (fstat(fd_, &info) != 0 || info.st_size != end_) return;
    while (ftruncate(fd_, end_) != 0 && errno == EINTR) {
    }
  }

  int fd_;
  std::string name_;
  bool reserving_ = false;
  bool reservedAny_ = false;
  off_t end_ = 0;          // where the next write lands, as far as this sink knows
  off_t reservedEnd_ = 0;  // how far the room reserved from end_ on reaches
};

}  // namespace

FileIdentity PosixFileSystem::IdentityOf(const std::string& name) {
  if (IsStandardStream(name)) return IdentityOfOpen(STDOUT_FILENO);
  struct stat info {};
  if (name.find('\0') != std::string::npos || stat(name.c_str(), &info) != 0) return {};
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

OpenedInput PosixFileSystem::OpenForReading(const std::string& name) {
  if (IsStandardStream(name)) {
    OpenedInput opened;
    opened.identity = IdentityOfStandardInput();
    opened.size = RegularFileSize(STDIN_FILENO);
    opened.source = std::make_unique<FdSource>(DuplicateStandard(STDIN_FILENO), name);
    return opened;
  }
  CheckName(name);
  int fd;
  do {
    fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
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

namespace {

// Standard output is written as it stands whatever the mode.
OpenedOutput StandardOutput(const std::string& name) {
  OpenedOutput opened;
  opened.identity = IdentityOfOpen(STDOUT_FILENO);
  opened.sink = std::make_unique<FdSink>(DuplicateStandard(STDOUT_FILENO), name, false);
  return opened;
}

OpenedOutput OpenOutputWith(const std::string& name, int flags) {
  CheckName(name);
  int fd;
  do {
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowOsError(errno, name);
  OpenedOutput opened;
  opened.identity = IdentityOfOpen(fd);
  opened.sink = std::make_unique<FdSink>(fd, name);
  return opened;
}

}  // namespace

OpenedOutput PosixFileSystem::OpenForAppend(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutputWith(name, O_APPEND);
}

OpenedOutput PosixFileSystem::OpenForWriting(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutputWith(name, O_TRUNC);
}

}  // namespace udcsplit
