// Where the bytes of a file come from and where they end up.
//
// A ByteSource gives the input reader its bytes; a ByteSink takes whole runs of bytes from an
// output writer's buffer. Every failure is thrown as RunError; a sink never reports success for
// bytes it did not store. The real ones are files (platform/files); tests use sources and sinks
// in memory and ones that fail on demand.
#ifndef UDCSPLIT_PLATFORM_BYTE_STREAMS_H_
#define UDCSPLIT_PLATFORM_BYTE_STREAMS_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace udcsplit {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes; 0 means the end of the file. Throws RunError on failure.
  virtual size_t Read(char* buffer, size_t capacity) = 0;
  // Asked at the end of the file: true when the file is now shorter than what was read from it
  // or than it was when it was opened, so that the end came from a cut, not from the data.
  virtual bool Shrunk() { return false; }
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Stores all of `bytes` or throws RunError.
  virtual void Write(std::string_view bytes) = 0;
  // Stores the parts one after the other as one write, all of them or throws RunError. A file
  // takes them without joining them first.
  virtual void WriteParts(std::span<const std::string_view> parts) {
    if (parts.size() == 1) {
      Write(parts.front());
      return;
    }
    std::string joined;
    for (const std::string_view part : parts) joined.append(part);
    Write(joined);
  }
  // Waits until every byte written so far is on the disk (its data, and the size that reaches
  // it), or throws RunError. Nothing to do for a sink that is not a file on a disk.
  virtual void Sync() {}
  // Releases the file; throws RunError when the system reports a failure on close.
  virtual void Close() = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_BYTE_STREAMS_H_
