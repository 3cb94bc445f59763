// Buffer hand-over and failure memory of the output writer.
#include "output/output_stream.h"

#include <algorithm>
#include <string_view>

#include "base/run_error.h"

namespace udcsplit {
namespace {

// The bytes of the first `size` of `data` up to and with its last line end, or `none` when it
// has none. (memrchr would do, but is GNU's own.)
size_t UpToLastLineEnd(const char* data, size_t size, size_t none) {
  const size_t end = std::string_view(data, size).rfind('\n');
  return end == std::string_view::npos ? none : end + 1;
}

}  // namespace

// Takes at least one byte of capacity: with none, AppendSlow would find no room even after a flush
// and would loop forever.
OutputStream::OutputStream(std::unique_ptr<ByteSink> sink, size_t capacity, uint64_t startOffset)
    : sink_(std::move(sink)), buffer_(std::max<size_t>(capacity, 1)), handedOver_(startOffset) {
  // Set in the body because at_ and limit_ are declared before buffer_, which is not yet
  // constructed when their initialisers run.
  at_ = buffer_.data();
  limit_ = at_ + buffer_.capacity();
}

OutputStream::~OutputStream() { CloseQuietly(); }

void OutputStream::AppendSlow(std::string_view bytes) {
  while (!bytes.empty()) {
    // A full buffer gives up at least one byte here, so the loop ends even for a text longer than
    // the whole buffer.
    if (at_ == limit_) FlushBuffer();
    const size_t n = std::min(bytes.size(), Room());
    std::memcpy(at_, bytes.data(), n);
    at_ += n;
    bytes.remove_prefix(n);
  }
}

void OutputStream::FlushBuffer() {
  const size_t n = static_cast<size_t>(at_ - buffer_.data());
  // With no line end in it the whole buffer goes. A full buffer of 8 bytes "ab\r\ncdef" hands over
  // 4 and keeps "cdef".
  HandOver(UpToLastLineEnd(buffer_.data(), n, n));
}

void OutputStream::HandOver(size_t count) {
  if (failedWith_) throw RunError(*failedWith_);
  if (closed_) throw RunError(kErrorIo);
  if (count == 0) return;
  const size_t kept = static_cast<size_t>(at_ - buffer_.data()) - count;
  Remember([&] { sink_->Write(std::string_view(buffer_.data(), count)); });
  std::memmove(buffer_.data(), buffer_.data() + count, kept);
  at_ = buffer_.data() + kept;
  handedOver_ += count;
}

void OutputStream::AppendBlocks(std::span<const std::string_view> blocks) {
  const size_t buffered = static_cast<size_t>(at_ - buffer_.data());
  HandOver(UpToLastLineEnd(buffer_.data(), buffered, 0));
  if (at_ != buffer_.data()) {
    // A part line kept back goes first.
    for (const std::string_view block : blocks) Append(block);
    return;
  }
  size_t withEnd = blocks.size();  // the blocks up to the one with the last line end
  size_t lastEnd = std::string_view::npos;
  while (withEnd > 0 && (lastEnd = blocks[withEnd - 1].rfind('\n')) == std::string_view::npos) {
    --withEnd;
  }
  if (withEnd > 0) {
    wholeLines_.assign(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(withEnd));
    wholeLines_.back() = wholeLines_.back().substr(0, lastEnd + 1);
    size_t size = 0;
    for (const std::string_view part : wholeLines_) size += part.size();
    Remember([&] { sink_->WriteParts(wholeLines_); });
    handedOver_ += size;
    Append(blocks[withEnd - 1].substr(lastEnd + 1));
  }
  for (size_t k = withEnd; k < blocks.size(); ++k) Append(blocks[k]);
}

// Unlike FlushBuffer, hands over a part line as well.
void OutputStream::Flush() { HandOver(static_cast<size_t>(at_ - buffer_.data())); }

void OutputStream::Sync() {
  Flush();
  Remember([&] { sink_->Sync(); });
}

void OutputStream::Close() {
  if (closed_) return;
  // The file is closed whatever the flush met; the flush's failure is the one reported, and was
  // remembered where it happened.
  FirstError error;
  error.Run([&] { Flush(); });
  closed_ = true;
  const std::optional<ErrorNumber> closing = ErrorOfStep([&] { sink_->Close(); });
  if (!failedWith_) failedWith_ = closing;
  error.Keep(closing);
  error.ThrowIfAny();
}

void OutputStream::CloseQuietly() noexcept {
  // The callers report their own outcome.
  static_cast<void>(ErrorOfStep([&] { Close(); }));
}

}  // namespace udcsplit
