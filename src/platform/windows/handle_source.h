// An input file read through its handle.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_HANDLE_SOURCE_H_
#define UDCSPLIT_PLATFORM_WINDOWS_HANDLE_SOURCE_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_streams.h"

namespace udcsplit {

class HandleSource : public ByteSource {
 public:
  // Takes `handle`, which it closes; `name` is the file's name for the error numbers.
  HandleSource(HANDLE handle, std::string name);
  ~HandleSource() override;
  HandleSource(const HandleSource&) = delete;
  HandleSource& operator=(const HandleSource&) = delete;

  // The end of a pipe whose writer closed it is the end of the file.
  size_t Read(char* buffer, size_t capacity) override;
  bool Shrunk() override;

 private:
  HANDLE handle_;
  std::string name_;
  bool regular_ = false;
  uint64_t sizeAtOpen_ = 0;
  uint64_t bytesRead_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_HANDLE_SOURCE_H_
