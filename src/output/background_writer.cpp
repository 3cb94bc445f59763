// The hand-over between a stream and its writing thread.
#include "output/background_writer.h"

#include <new>

#include "platform/quiet_thread.h"
#include "run/run_error.h"

namespace udcsplit {

// Passes one buffer at a time to a writing thread through job_ and busy_, guarded by one mutex,
// with one condition variable signalling both ways. Begin fills the slot, and Work writes it to
// the sink, notes a failure as an error number and clears busy_. WaitLocked turns that number back
// into a RunError on the caller's thread.
std::unique_ptr<BackgroundWriter> BackgroundWriter::Start(ByteSink& sink) {
  auto writer = std::make_unique<BackgroundWriter>(sink);
  BackgroundWriter* self = writer.get();
  writer->thread_ = StartQuietThread([self] { self->Work(); });
  if (!writer->thread_.joinable()) return nullptr;
  return writer;
}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::WaitLocked(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
  if (failedWith_ != 0) throw RunError(failedWith_);
}

void BackgroundWriter::Begin(std::string_view bytes) {
  {
    std::unique_lock lock(mutex_);
    WaitLocked(lock);
    job_ = bytes;
    busy_ = true;
  }
  changed_.notify_all();
}

void BackgroundWriter::Wait() {
  std::unique_lock lock(mutex_);
  WaitLocked(lock);
}

void BackgroundWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    // Tested before stopping_ matters, so a write already handed over is still done when the
    // destructor runs.
    if (!busy_) return;
    const std::string_view bytes = job_;
    // The sink is written without the lock; busy_ keeps job_ from being replaced meanwhile.
    lock.unlock();
    int failure = 0;
    try {
      sink_.Write(bytes);
    } catch (const RunError& e) {
      failure = e.number();
    } catch (const std::bad_alloc&) {
      failure = kErrorOutOfMemory;
    } catch (...) {
      failure = kErrorIo;
    }
    lock.lock();
    if (failedWith_ == 0) failedWith_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace udcsplit
