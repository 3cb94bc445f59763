// Buffer hand-over and failure memory of the output writer.
#include "output/output_stream.h"

#include <algorithm>

#include "base/run_error.h"

namespace udcsplit {

OutputStream::OutputStream(std::unique_ptr<ByteSink> sink, size_t capacity)
    : sink_(std::move(sink)), buffer_(std::max<size_t>(capacity, 1)) {
  at_ = buffer_.data();
  limit_ = at_ + buffer_.capacity();
}

OutputStream::~OutputStream() { CloseQuietly(); }

void OutputStream::AppendSlow(std::string_view bytes) {
  while (!bytes.empty()) {
    if (at_ == limit_) FlushBuffer();
    const size_t n = std::min(bytes.size(), Room());
    std::memcpy(at_, bytes.data(), n);
    at_ += n;
    bytes.remove_prefix(n);
  }
}

void OutputStream::FlushBuffer() {
  if (failedWith_) throw RunError(*failedWith_);
  if (closed_) throw RunError(kErrorIo);
  const size_t n = static_cast<size_t>(at_ - buffer_.data());
  if (n == 0) return;
  at_ = buffer_.data();
  try {
    sink_->Write(std::string_view(buffer_.data(), n));
  } catch (const RunError& e) {
    failedWith_ = e.number();
    throw;
  }
}

void OutputStream::Flush() { FlushBuffer(); }

void OutputStream::Close() {
  if (closed_) return;
  try {
    FlushBuffer();
  } catch (const RunError&) {
    closed_ = true;
    try {
      sink_->Close();
    } catch (const RunError&) {
    }
    throw;
  }
  closed_ = true;
  try {
    sink_->Close();
  } catch (const RunError& e) {
    failedWith_ = e.number();
    throw;
  }
}

void OutputStream::CloseQuietly() noexcept {
  try {
    Close();
  } catch (const RunError&) {
  }
}

}  // namespace udcsplit
