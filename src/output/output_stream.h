// The buffered writer in front of every output file.
//
// Lines are formatted straight into one large buffer, which goes to the sink only when it is
// full, on Flush and on Close, so a run makes no system call per output line. Every hand-over to
// the sink is checked: a failure is thrown as RunError and the stream remembers it, so a later
// Flush or Close reports it again instead of pretending the bytes were stored.
#ifndef UDCSPLIT_OUTPUT_OUTPUT_STREAM_H_
#define UDCSPLIT_OUTPUT_OUTPUT_STREAM_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "output/number_format.h"
#include "output/sink.h"
#include "run/text.h"

namespace udcsplit {

class OutputStream {
 public:
  static constexpr size_t kDefaultCapacity = size_t{256} * 1024;

  explicit OutputStream(std::unique_ptr<ByteSink> sink, size_t capacity = kDefaultCapacity);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Append(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_) {
      if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    AppendSlow(bytes);
  }
  void Append(char byte) {
    if (used_ == capacity_) FlushBuffer();
    buffer_[used_++] = byte;
  }

  // Ends the current line with CR LF, as every line of every output file ends.
  void EndLine() { Append(std::string_view("\r\n", 2)); }

  // `first`, `second` and CR LF as one line, with one look at the room left.
  void AppendLine(std::string_view first, std::string_view second = {}) {
    const size_t length = first.size() + second.size() + 2;
    if (length > capacity_ - used_) {
      Append(first);
      Append(second);
      EndLine();
      return;
    }
    char* at = buffer_.get() + used_;
    CopyBytes(at, first.data(), first.size());
    at += first.size();
    CopyBytes(at, second.data(), second.size());
    at += second.size();
    at[0] = '\r';
    at[1] = '\n';
    used_ += length;
  }

  // `label`, the number form of `value` and CR LF as one line, the number formatted in place.
  void AppendNumberLine(std::string_view label, int64_t value) {
    if (label.size() + kMaxNumberFormLength + 2 > capacity_ - used_) {
      char number[kMaxNumberFormLength];
      const int length = FormatNumberInto(number, value);
      Append(label);
      Append(std::string_view(number, static_cast<size_t>(length)));
      EndLine();
      return;
    }
    char* at = buffer_.get() + used_;
    CopyBytes(at, label.data(), label.size());
    at += label.size();
    at += FormatNumberInto(at, value);
    at[0] = '\r';
    at[1] = '\n';
    used_ = static_cast<size_t>(at + 2 - buffer_.get());
  }

  // Hands every buffered byte to the sink.
  void Flush();
  // Flushes, then closes the sink. A stream is closed once; later calls do nothing.
  void Close();
  // Flush and Close for the ways out after an error has already been reported: failures are
  // swallowed, since the run already ends through the error report.
  void CloseQuietly() noexcept;

  bool closed() const { return closed_; }

 private:
  void AppendSlow(std::string_view bytes);
  void FlushBuffer();

  std::unique_ptr<ByteSink> sink_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t used_ = 0;
  int failedWith_ = 0;
  bool closed_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_OUTPUT_STREAM_H_
