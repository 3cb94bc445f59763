// Reading an input file; see fd_source.h.
#include "platform/posix/fd_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/os_error.h"
#include "platform/posix/descriptors.h"

namespace udcsplit {

FdSource::FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  regular_ = IsRegular(fd_, &sizeAtOpen_);
}

FdSource::~FdSource() { close(fd_); }

size_t FdSource::Read(char* buffer, size_t capacity) {
  for (;;) {
    if (!regular_) WaitReadable(fd_);
    const ssize_t n = read(fd_, buffer, capacity);
    if (n >= 0) {
      bytesRead_ += n;
      return static_cast<size_t>(n);
    }
    if (errno != EINTR) ThrowOsError(errno, name_);
  }
}

bool FdSource::Shrunk() {
  off_t size = 0;
  if (!regular_ || !IsRegular(fd_, &size)) return false;
  return size < std::max(bytesRead_, sizeAtOpen_);
}

}  // namespace udcsplit
