// Reading and cutting a file for recovery; see fd_repair_file.h.
#include "platform/posix/fd_repair_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/posix/descriptors.h"

namespace udcsplit {

FdRepairFile::~FdRepairFile() { close(fd_); }

uint64_t FdRepairFile::Size() {
  struct stat info {};
  if (fstat(fd_, &info) != 0) ThrowOsError(errno, name_);
  return static_cast<uint64_t>(info.st_size);
}

size_t FdRepairFile::ReadAt(uint64_t offset, char* buffer, size_t capacity) {
  size_t done = 0;
  while (done < capacity) {
    const ssize_t n = pread(fd_, buffer + done, capacity - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowOsError(errno, name_);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void FdRepairFile::CutTo(uint64_t size) {
  int result;
  do {
    result = ftruncate(fd_, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result != 0 || fsync(fd_) != 0) ThrowOsError(errno, name_);
}

FileIdentity FdRepairFile::Identity() { return IdentityOfOpen(fd_); }

}  // namespace udcsplit
