// The key watcher: a thread that raises the attention flag when a key is typed at the terminal
// while the run is busy, so that the run's key polls cost one load until then. The same thread
// keeps the progress line (platform/progress_line) up to date when there is one. It waits with
// poll() on POSIX and on the console's input handle on Windows.
#ifndef UDCSPLIT_PLATFORM_KEY_WATCHER_H_
#define UDCSPLIT_PLATFORM_KEY_WATCHER_H_

#include <atomic>
#include <memory>
#include <thread>

#include "platform/progress_line.h"

namespace udcsplit {

class KeyWatcher {
 public:
  // Watches `fd` and raises `attention`; both must outlive the watcher.
  KeyWatcher(int fd, std::atomic<bool>& attention);
  // Stops the thread and closes what wakes it.
  ~KeyWatcher();
  KeyWatcher(const KeyWatcher&) = delete;
  KeyWatcher& operator=(const KeyWatcher&) = delete;

  // Opens what wakes the thread (a pipe on POSIX, an event on Windows); without it Start notes
  // a waiting key but starts no thread, since a thread that cannot be woken could not be
  // stopped.
  void OpenWake();
  // Keys are not watched: the thread only keeps the progress line.
  void WatchNoKeys() { watchKeys_ = false; }
  // The progress line that the thread keeps from Start to Stop, which erases it; `line` must
  // outlive the watcher.
  void KeepProgressLine(ProgressLine* line) { progress_ = line; }

  // Notes a key that is already waiting (`keyWaiting`), then starts the thread unless it runs.
  // The thread blocks every signal, so that signals always interrupt the main thread's waits.
  // False when the thread could not be started (no wake, or no thread could be made): a
  // run would then be deaf to keys.
  bool Start(bool keyWaiting);
  // Ends the thread (safe when it does not run), erases the progress line and forgets the
  // waiting key.
  void Stop();
  bool running() const { return thread_.joinable(); }

  // True when a key was seen and not yet taken.
  bool KeyWaiting() const { return keyWaiting_.load(); }
  // The waiting key was read: the thread watches the terminal again.
  void KeyTaken();

 private:
  void Watch();
  void Wake() const;

  int fd_;
  std::atomic<bool>& attention_;
  bool watchKeys_ = true;
  ProgressLine* progress_ = nullptr;
  std::thread thread_;
  std::atomic<bool> keyWaiting_{false};
  std::atomic<bool> stopping_{false};
  struct Waker;  // of the system's own type
  std::unique_ptr<Waker> wake_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_KEY_WATCHER_H_
