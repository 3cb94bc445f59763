// Buffer hand-over and failure memory of the output writer.
#include "output/output_stream.h"

#include <algorithm>

#include "run/run_error.h"

namespace udcsplit {

OutputStream::OutputStream(std::unique_ptr<ByteSink> sink, size_t capacity, Writes writes)
    : sink_(std::move(sink)),
      buffer_(new char[std::max<size_t>(capacity, 1)]),
      capacity_(std::max<size_t>(capacity, 1)) {
  if (writes == Writes::kInBackground) {
    // Without a thread of its own the stream writes inline; only the speed differs.
    writer_ = BackgroundWriter::Start(*sink_);
    if (writer_ != nullptr) spare_.reset(new char[capacity_]);
  }
}

OutputStream::~OutputStream() { CloseQuietly(); }

void OutputStream::AppendSlow(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == capacity_) FlushBuffer();
    const size_t n = std::min(bytes.size(), capacity_ - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void OutputStream::FlushBuffer() {
  if (failedWith_ != 0) throw RunError(failedWith_);
  if (closed_) throw RunError(kErrorIo);
  if (used_ == 0) return;
  const std::string_view bytes(buffer_.get(), used_);
  used_ = 0;
  try {
    if (writer_ != nullptr) {
      writer_->Begin(bytes);
      std::swap(buffer_, spare_);
    } else {
      sink_->Write(bytes);
    }
  } catch (const RunError& e) {
    failedWith_ = e.number();
    throw;
  }
}

void OutputStream::WaitForWriter() {
  if (writer_ == nullptr) return;
  try {
    writer_->Wait();
  } catch (const RunError& e) {
    failedWith_ = e.number();
    throw;
  }
}

void OutputStream::Flush() {
  FlushBuffer();
  WaitForWriter();
}

void OutputStream::Close() {
  if (closed_) return;
  try {
    Flush();
  } catch (const RunError&) {
    closed_ = true;
    writer_.reset();
    try {
      sink_->Close();
    } catch (const RunError&) {
    }
    throw;
  }
  closed_ = true;
  writer_.reset();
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
