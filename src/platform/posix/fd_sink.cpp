// Writing an output file; see fd_sink.h.
#include "platform/posix/fd_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "base/run_error.h"
#include "platform/os_error.h"
#include "platform/posix/descriptors.h"

namespace udcsplit {
namespace {

constexpr off_t kReserveStep = off_t{4} << 20;

}  // namespace

FdSink::FdSink(int fd, std::string name, bool reserve) : fd_(fd), name_(std::move(name)) {
  struct stat info {};
  if (reserve && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    reserving_ = true;
    end_ = info.st_size;
    reservedEnd_ = end_;
  }
}

FdSink::~FdSink() {
  if (fd_ < 0) return;
  GiveBackReservedRoom();
  close(fd_);
}

void FdSink::WriteParts(std::span<const std::string_view> parts) {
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

void FdSink::Sync() {
  if (fd_ < 0) throw RunError(kErrorIo);
  int result;
  do {
    result = fdatasync(fd_);
  } while (result != 0 && errno == EINTR);
  // A pipe or a terminal has nothing to put on a disk.
  if (result != 0 && errno != EINVAL && errno != EROFS) ThrowOsError(errno, name_);
}

void FdSink::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  GiveBackReservedRoom();
  fd_ = -1;
  // close() is not retried on EINTR: on Linux the descriptor is gone either way.
  if (close(fd) != 0 && errno != EINTR) ThrowOsError(errno, name_);
}

// Reserves at least `size` bytes, and a whole step, from `from` on, leaving the file's size as
// it is.
void FdSink::ReserveFrom(off_t from, size_t size) {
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
void FdSink::CutToLastLineEnd(off_t start, std::span<const std::string_view> parts,
                              size_t written) {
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
void FdSink::GiveBackReservedRoom() {
  if (!reservedAny_) return;
  reservedAny_ = false;
  struct stat info {};
  if (fstat(fd_, &info) != 0 || info.st_size != end_) return;
  while (ftruncate(fd_, end_) != 0 && errno == EINTR) {
  }
}

}  // namespace udcsplit
