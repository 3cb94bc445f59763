// Stores the buffers of one output stream on a thread of their own, so that the analysis goes on
// while the system takes the bytes.
//
// One write runs at a time, in the order they were begun. A failed write is thrown as RunError by
// the next Begin or Wait, and by every one after it: a failure is never lost, and nothing is
// stored after it.
#ifndef UDCSPLIT_OUTPUT_BACKGROUND_WRITER_H_
#define UDCSPLIT_OUTPUT_BACKGROUND_WRITER_H_

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "output/sink.h"

namespace udcsplit {

class BackgroundWriter {
 public:
  // A writer for `sink`, which must outlive it; nullptr when the system has no thread to give.
  static std::unique_ptr<BackgroundWriter> Start(ByteSink& sink);

  explicit BackgroundWriter(ByteSink& sink) : sink_(sink) {}
  // Lets the running write end, then ends the thread. Never throws.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Waits for the write before and reports its failure, then begins storing `bytes`, which must
  // stay as they are until the next Begin or Wait returns.
  void Begin(std::string_view bytes);
  // Waits until the running write has ended; reports its failure.
  void Wait();

 private:
  void WaitLocked(std::unique_lock<std::mutex>& lock);
  void Work();

  ByteSink& sink_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string_view job_;
  bool busy_ = false;
  bool stopping_ = false;
  int failedWith_ = 0;
  std::thread thread_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_BACKGROUND_WRITER_H_
