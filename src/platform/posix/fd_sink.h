// An output file written through its descriptor, with room on the disk reserved ahead.
#ifndef UDCSPLIT_PLATFORM_POSIX_FD_SINK_H_
#define UDCSPLIT_PLATFORM_POSIX_FD_SINK_H_

#include <sys/types.h>
#include <sys/uio.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_streams.h"

namespace udcsplit {

// Room on the disk is reserved a few megabytes ahead of the data: each write then lands in
// blocks that are already the file's, where the file system would otherwise reserve them block
// by block, at a cost that a long run would pay in write(). The room reserved past the end of
// the data is given back when the file is closed. Reserving is only a help and never an error:
// where the file system cannot do it (not a regular file, not supported, no room left), the
// writes go on without it and report their own failures.
class FdSink : public ByteSink {
 public:
  // Takes `fd`, which it closes. Standard output is given no room ahead (`reserve` false):
  // where its offset stands in the file is not ours to know, so cutting the file back at the
  // close could cut what another program wrote.
  FdSink(int fd, std::string name, bool reserve = true);
  ~FdSink() override;
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;

  void Write(std::string_view bytes) override { WriteParts({&bytes, 1}); }
  // One writev() for all the parts while the system takes them whole, as most writes are. A
  // write that fails part way leaves the file cut back to its last whole line.
  void WriteParts(std::span<const std::string_view> parts) override;
  void Sync() override;
  void Close() override;

 private:
  void ReserveFrom(off_t from, size_t size);
  void CutToLastLineEnd(off_t start, std::span<const std::string_view> parts, size_t written);
  void GiveBackReservedRoom();

  int fd_;
  std::string name_;
  bool reserving_ = false;
  bool reservedAny_ = false;
  off_t end_ = 0;          // where the next write lands, as far as this sink knows
  off_t reservedEnd_ = 0;  // how far the room reserved from end_ on reaches
  std::vector<iovec> vectors_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_POSIX_FD_SINK_H_
