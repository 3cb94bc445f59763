// Files on a POSIX system: open, read, append, close, each failure mapped to an error number.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"
#include "run/run_error.h"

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

class FdSink : public ByteSink {
 public:
  FdSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~FdSink() override {
    if (fd_ >= 0) close(fd_);
  }
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;

  void Write(std::string_view bytes) override {
    if (fd_ < 0) throw RunError(kErrorIo);
    while (!bytes.empty()) {
      const ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowOsError(errno, name_);
      }
      if (n == 0) throw RunError(kErrorDiskFull);
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }

  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    if (close(fd) != 0 && errno != EINTR) ThrowOsError(errno, name_);
  }

 private:
  int fd_;
  std::string name_;
};

}  // namespace

FileIdentity PosixFileSystem::IdentityOf(const std::string& name) {
  struct stat info {};
  if (name.find('\0') != std::string::npos || stat(name.c_str(), &info) != 0) return {};
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

OpenedInput PosixFileSystem::OpenForReading(const std::string& name) {
  CheckName(name);
  int fd;
  do {
    fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowOsError(errno, name);
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    throw RunError(kErrorAccessDenied);
  }
  OpenedInput opened;
  opened.identity = IdentityOfOpen(fd);
  opened.source = std::make_unique<FdSource>(fd, name);
  return opened;
}

OpenedOutput PosixFileSystem::OpenForAppend(const std::string& name) {
  CheckName(name);
  int fd;
  do {
    fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowOsError(errno, name);
  OpenedOutput opened;
  opened.identity = IdentityOfOpen(fd);
  opened.sink = std::make_unique<FdSink>(fd, name);
  return opened;
}

}  // namespace udcsplit
