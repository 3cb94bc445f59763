// The buffered writer in front of every output file.
//
// Lines are formatted straight into one large buffer, which goes to the sink only when it is
// full, on Flush and on Close, so a run makes no system call per output line. A full buffer is
// handed over up to its last line end only; the part line after it stays for the next hand-over,
// so that no crash and no reader finds half a record in the file (a single line longer than the
// whole buffer goes in pieces). Every hand-over to the sink is checked: a failure is thrown as
// RunError and the stream remembers it, so a later Flush or Close reports it again instead of
// pretending the bytes were stored.
#ifndef UDCSPLIT_OUTPUT_OUTPUT_STREAM_H_
#define UDCSPLIT_OUTPUT_OUTPUT_STREAM_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/run_error.h"
#include "base/slack.h"
#include "output/number_format.h"
#include "platform/byte_streams.h"

namespace udcsplit {

// How every line of every output file ends.
inline constexpr std::string_view kCrLf = "\r\n";

class OutputStream {
 public:
  static constexpr size_t kDefaultCapacity = size_t{256} * 1024;

  // `startOffset`: the bytes the file held before, where Position() starts counting.
  explicit OutputStream(std::unique_ptr<ByteSink> sink, size_t capacity = kDefaultCapacity,
                        uint64_t startOffset = 0);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Append(std::string_view bytes) {
    if (bytes.size() <= Room()) {
      if (!bytes.empty()) std::memcpy(at_, bytes.data(), bytes.size());
      at_ += bytes.size();
      return;
    }
    AppendSlow(bytes);
  }
  void Append(char byte) {
    if (at_ == limit_) FlushBuffer();
    *at_++ = byte;
  }

  // Ends the current line with CR LF, as every line of every output file ends.
  void EndLine() { Append(kCrLf); }

  // The parts (texts) and CR LF as one line, with one look at the room left.
  template <typename... Parts>
  void AppendLine(const Parts&... parts) {
    const size_t length = (std::string_view(parts).size() + ... + 2);
    char* at = at_;
    if (length > static_cast<size_t>(limit_ - at)) {
      (Append(std::string_view(parts)), ...);
      EndLine();
      return;
    }
    ((at = Put(at, parts)), ...);
    at[0] = '\r';
    at[1] = '\n';
    at_ = at + 2;
  }

  // `label`, the number form of `value` and CR LF as one line, the number formatted in place.
  void AppendNumberLine(std::string_view label, int64_t value) {
    char* at = at_;
    if (label.size() + kMaxNumberFormLength + 2 > static_cast<size_t>(limit_ - at)) {
      char number[kMaxNumberFormLength];
      const int length = FormatNumberInto(number, value);
      Append(label);
      Append(std::string_view(number, static_cast<size_t>(length)));
      EndLine();
      return;
    }
    CopyBytes(at, label.data(), label.size());
    at += label.size();
    at += FormatNumberInto(at, value);
    at[0] = '\r';
    at[1] = '\n';
    at_ = at + 2;
  }

  // Where the next byte lands in the file: the start offset and every byte appended since, on
  // disk or still buffered.
  uint64_t Position() const { return handedOver_ + static_cast<uint64_t>(at_ - buffer_.data()); }
  // Where the bytes handed to the sink so far end in the file.
  uint64_t HandedOver() const { return handedOver_; }

  // Appends blocks of output made elsewhere (batches of lines analysed on other threads), one
  // after the other. Once what is buffered is handed over, the blocks go to the sink in one
  // write without a copy, up to their last line end; the bytes after it are buffered, so that
  // the sink is given whole lines. While a part line is kept back, they go through the buffer.
  void AppendBlocks(std::span<const std::string_view> blocks);
  void AppendBlock(std::string_view block) { AppendBlocks({&block, 1}); }

  // Gives the buffered bytes to the caller instead of the sink, as if handed over: they stay
  // where they are until the next append.
  std::string_view TakeBuffered() {
    const std::string_view bytes(buffer_.data(), static_cast<size_t>(at_ - buffer_.data()));
    at_ = buffer_.data();
    handedOver_ += bytes.size();
    return bytes;
  }

  // Hands every buffered byte to the sink.
  void Flush();
  // Flushes, then waits until the sink's file holds every byte on the disk.
  void Sync();
  // Flushes, then closes the sink. A stream is closed once; later calls do nothing.
  void Close();
  // Flush and Close for the ways out after an error has already been reported: failures are
  // swallowed, since the run already ends through the error report.
  void CloseQuietly() noexcept;

  bool closed() const { return closed_; }

 private:
  // Runs the sink's `step`; a failure is remembered, for every later call, and thrown.
  template <typename Step>
  void Remember(Step&& step) {
    if (const std::optional<ErrorNumber> error = ErrorOfStep(step)) {
      failedWith_ = error;
      throw RunError(*error);
    }
  }
  size_t Room() const { return static_cast<size_t>(limit_ - at_); }
  void AppendSlow(std::string_view bytes);
  // Makes room in a full buffer, handing over its whole lines.
  void FlushBuffer();
  // Hands the first `count` buffered bytes to the sink and keeps the rest at the front.
  void HandOver(size_t count);

  // Where the next byte goes and where the buffer ends: every line looks at these two only. The
  // buffer's slack takes what the parts copied with slack carry past the end of a line.
  char* at_;
  char* limit_;
  std::unique_ptr<ByteSink> sink_;
  SlackBuffer buffer_;
  uint64_t handedOver_ = 0;
  std::optional<ErrorNumber> failedWith_;
  bool closed_ = false;
  std::vector<std::string_view> wholeLines_;  // the parts of AppendBlocks' write
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_OUTPUT_STREAM_H_
