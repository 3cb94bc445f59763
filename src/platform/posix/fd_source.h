// An input file read through its descriptor.
#ifndef UDCSPLIT_PLATFORM_POSIX_FD_SOURCE_H_
#define UDCSPLIT_PLATFORM_POSIX_FD_SOURCE_H_

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/byte_streams.h"

namespace udcsplit {

class FdSource : public ByteSource {
 public:
  // Takes `fd`, which it closes; `name` is the file's name for the error numbers.
  FdSource(int fd, std::string name);
  ~FdSource() override;
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;

  size_t Read(char* buffer, size_t capacity) override;
  bool Shrunk() override;

 private:
  int fd_;
  std::string name_;
  bool regular_ = false;
  off_t sizeAtOpen_ = 0;
  off_t bytesRead_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_POSIX_FD_SOURCE_H_
