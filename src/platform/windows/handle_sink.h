// An output file written through its handle.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_HANDLE_SINK_H_
#define UDCSPLIT_PLATFORM_WINDOWS_HANDLE_SINK_H_

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_streams.h"

namespace udcsplit {

class HandleSink : public ByteSink {
 public:
  // Takes `handle`, which it closes, and writes at its end. `name` is the file's name for the
  // error numbers.
  HandleSink(HANDLE handle, std::string name);
  ~HandleSink() override;
  HandleSink(const HandleSink&) = delete;
  HandleSink& operator=(const HandleSink&) = delete;

  void Write(std::string_view bytes) override { WriteParts({&bytes, 1}); }
  // One WriteFile per part. A write that fails part way leaves a file on a disk cut back to its
  // last whole line.
  void WriteParts(std::span<const std::string_view> parts) override;
  // FlushFileBuffers: the data and the size on the disk. Nothing to do for a console or a pipe.
  void Sync() override;
  void Close() override;

 private:
  void CutToLastLineEnd(uint64_t start, std::span<const std::string_view> parts, uint64_t written);

  HANDLE handle_;
  std::string name_;
  bool regular_ = false;
  uint64_t end_ = 0;  // where the next write lands in a file on a disk
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_HANDLE_SINK_H_
