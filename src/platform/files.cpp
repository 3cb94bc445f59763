// Files on a POSIX system: open, read, append, close, each failure mapped to an error number.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "platform/os_error.h"
#include "platform/signals.h"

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

// open() that a signal can end: a FIFO without a writer (or a reader) blocks in open() until
// one comes, so EINTR is not simply retried. A pending SIGTERM, SIGHUP or SIGQUIT ends the
// program, and Ctrl-C leaves it as during the dialog. The flags are looked at before each try
// too, for a signal that came just before.
int OpenInterruptibly(const std::string& name, int flags, mode_t mode = 0) {
  for (;;) {
    if (const int signal = PendingTerminationSignal(); signal != 0) throw SignalExit{signal};
    if (TakeInterrupt()) throw OperatorAbort{};
    const int fd = open(name.c_str(), flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Takes the exclusive lock of an output without waiting. False only when another open file
// holds it; where the file system has no locks, the file goes unlocked.
bool LockOutput(int fd) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
}

bool IsRegular(int fd, off_t* size = nullptr) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (size != nullptr) *size = info.st_size;
  return true;
}

class FdSource : public ByteSource {
 public:
  FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    regular_ = IsRegular(fd_, &sizeAtOpen_);
  }
  ~FdSource() override { close(fd_); }
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;

  size_t Read(char* buffer, size_t capacity) override {
    for (;;) {
      const ssize_t n = read(fd_, buffer, capacity);
      if (n >= 0) {
        bytesRead_ += n;
        return static_cast<size_t>(n);
      }
      if (errno != EINTR) ThrowOsError(errno, name_);
    }
  }

  bool Shrunk() override {
    off_t size = 0;
    if (!regular_ || !IsRegular(fd_, &size)) return false;
    return size < std::max(bytesRead_, sizeAtOpen_);
  }

 private:
  int fd_;
  std::string name_;
  bool regular_ = false;
  off_t sizeAtOpen_ = 0;
  off_t bytesRead_ = 0;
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

  void Write(std::string_view bytes) override { WriteParts({&bytes, 1}); }

  // One writev() for all the parts while the system takes them whole, as most writes are.
  void WriteParts(std::span<const std::string_view> parts) override {
    if (fd_ < 0) throw RunError(kErrorIo);
    vectors_.clear();
    size_t size = 0;
    for (const std::string_view part : parts) {
      if (part.empty()) continue;
      vectors_.push_back({const_cast<char*>(part.data()), part.size()});
      size += part.size();
    }
    if (reserving_ && end_ + static_cast<off_t>(size) > reservedEnd_) ReserveFrom(end_, size);
    const off_t start = end_;
    size_t next = 0;  // the first vector not written whole
    while (next < vectors_.size()) {
      const int count = static_cast<int>(std::min<size_t>(vectors_.size() - next, IOV_MAX));
      ssize_t n = writev(fd_, vectors_.data() + next, count);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int error = n < 0 ? errno : ENOSPC;
        CutToLastLineEnd(start, parts, static_cast<size_t>(end_ - start));
        ThrowOsError(error, name_);
      }
      end_ += n;
      for (; next < vectors_.size() && static_cast<size_t>(n) >= vectors_[next].iov_len; ++next) {
        n -= static_cast<ssize_t>(vectors_[next].iov_len);
      }
      if (next < vectors_.size()) {
        vectors_[next].iov_base = static_cast<char*>(vectors_[next].iov_base) + n;
        vectors_[next].iov_len -= static_cast<size_t>(n);
      }
    }
  }

  void Sync() override {
    if (fd_ < 0) throw RunError(kErrorIo);
    int result;
    do {
      result = fdatasync(fd_);
    } while (result != 0 && errno == EINTR);
    // A pipe or a terminal has nothing to put on a disk.
    if (result != 0 && errno != EINVAL && errno != EROFS) ThrowOsError(errno, name_);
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

  // A write that stopped part way (a full disk, a file size limit) may have left half a line at
  // the end of the file: the file is cut back to the last line end among the first `written`
  // bytes of `parts`, the bytes of this write that reached it, so that no reader finds half a
  // record.
  void CutToLastLineEnd(off_t start, std::span<const std::string_view> parts, size_t written) {
    if (!IsRegular(fd_)) return;
    size_t lineEnd = 0;  // after the last line end written
    size_t offset = 0;
    for (const std::string_view part : parts) {
      if (offset >= written) break;
      const size_t end = part.substr(0, written - offset).rfind('\n');
      if (end != std::string_view::npos) lineEnd = offset + end + 1;
      offset += part.size();
    }
    const off_t cut = start + static_cast<off_t>(lineEnd);
    if (cut == end_) return;
    while (ftruncate(fd_, cut) != 0 && errno == EINTR) {
    }
    end_ = cut;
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
  std::vector<iovec> vectors_;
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

// Standard output is written as it stands whatever the mode.
OpenedOutput PosixFileSystem::StandardOutput(const std::string& name) const {
  if (standardOutputClosed_) throw RunError(kErrorDiskFull);
  OpenedOutput opened;
  opened.identity = IdentityOfOpen(STDOUT_FILENO);
  opened.sink = std::make_unique<FdSink>(DuplicateStandard(STDOUT_FILENO), name, false);
  return opened;
}

namespace {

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
    throw RunError(kErrorFileInUse);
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

OpenedOutput PosixFileSystem::OpenForAppend(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutputWith(name, O_APPEND);
}

OpenedOutput PosixFileSystem::OpenForWriting(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutputWith(name, O_TRUNC);
}

std::unique_ptr<ByteSink> PosixFileSystem::OpenFresh(const std::string& name) {
  CheckName(name);
  const int fd = OpenInterruptibly(name, O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowOsError(errno, name);
  return std::make_unique<FdSink>(fd, name);
}

void PosixFileSystem::SyncFolderOf(const std::string& name) {
  CheckName(name);
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : name.substr(0, slash);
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

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  CheckName(from);
  CheckName(to);
  if (rename(from.c_str(), to.c_str()) != 0) ThrowOsError(errno, to);
}

namespace {

class FdRepairFile : public RepairFile {
 public:
  FdRepairFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~FdRepairFile() override { close(fd_); }
  FdRepairFile(const FdRepairFile&) = delete;
  FdRepairFile& operator=(const FdRepairFile&) = delete;

  uint64_t Size() override {
    struct stat info {};
    if (fstat(fd_, &info) != 0) ThrowOsError(errno, name_);
    return static_cast<uint64_t>(info.st_size);
  }

  size_t ReadAt(uint64_t offset, char* buffer, size_t capacity) override {
    size_t done = 0;
    while (done < capacity) {
      const ssize_t n =
          pread(fd_, buffer + done, capacity - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowOsError(errno, name_);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }

  void CutTo(uint64_t size) override {
    int result;
    do {
      result = ftruncate(fd_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result != 0 || fsync(fd_) != 0) ThrowOsError(errno, name_);
  }

  FileIdentity Identity() override { return IdentityOfOpen(fd_); }

 private:
  int fd_;
  std::string name_;
};

}  // namespace

std::unique_ptr<RepairFile> PosixFileSystem::OpenForRepair(const std::string& name) {
  CheckName(name);
  const int fd = OpenInterruptibly(name, O_RDWR | O_CLOEXEC);
  if (fd < 0) ThrowOsError(errno, name);
  if (!IsRegular(fd)) {
    close(fd);
    throw RunError(kErrorAccessDenied);
  }
  if (!LockOutput(fd)) {
    close(fd);
    throw RunError(kErrorFileInUse);
  }
  return std::make_unique<FdRepairFile>(fd, name);
}

void PosixFileSystem::Remove(const std::string& name) {
  CheckName(name);
  if (unlink(name.c_str()) != 0 && errno != ENOENT) ThrowOsError(errno, name);
}

}  // namespace udcsplit
