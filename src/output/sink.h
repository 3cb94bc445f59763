// Where the bytes of one output file end up.
//
// A ByteSink takes whole runs of bytes from an OutputStream's buffer. Every failure is thrown as
// RunError; a sink never reports success for bytes it did not store. The real sink is a file
// (platform/files); tests use sinks in memory and sinks that fail on demand.
#ifndef UDCSPLIT_OUTPUT_SINK_H_
#define UDCSPLIT_OUTPUT_SINK_H_

#include <string_view>

namespace udcsplit {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Stores all of `bytes` or throws RunError.
  virtual void Write(std::string_view bytes) = 0;
  // Releases the file; throws RunError when the system reports a failure on close.
  virtual void Close() = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_SINK_H_
