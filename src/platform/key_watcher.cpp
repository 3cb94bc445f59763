// The key watcher thread; see key_watcher.h.
#include "platform/key_watcher.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/signals.h"

namespace udcsplit {

KeyWatcher::~KeyWatcher() {
  Stop();
  if (wakeReadFd_ >= 0) close(wakeReadFd_);
  if (wakeWriteFd_ >= 0) close(wakeWriteFd_);
}

void KeyWatcher::OpenWakePipe() {
  int fds[2];
  if (udcsplit::OpenWakePipe(fds)) {
    wakeReadFd_ = fds[0];
    wakeWriteFd_ = fds[1];
  }
}

bool KeyWatcher::Start(bool keyWaiting) {
  if (thread_.joinable()) return true;
  if (keyWaiting) {
    keyWaiting_.store(true);
    attention_.store(true);
  }
  if (wakeReadFd_ < 0) return false;
  stopping_.store(false);
  if (progress_ != nullptr) progress_->Begin();
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error&) {
    // Reported by the caller.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread_.joinable();
}

void KeyWatcher::Stop() {
  if (thread_.joinable()) {
    stopping_.store(true);
    Wake();
    thread_.join();
  }
  if (progress_ != nullptr) progress_->Erase();
  keyWaiting_.store(false);
}

void KeyWatcher::KeyTaken() {
  keyWaiting_.store(false);
  if (thread_.joinable()) Wake();
}

void KeyWatcher::Watch() {
  for (;;) {
    // Once a key is waiting, only the wake pipe is watched: the terminal stays readable until
    // the key is taken, and watching it would spin.
    const int watched = !watchKeys_ || keyWaiting_.load() ? -1 : fd_;
    const int timeoutMs = progress_ != nullptr ? progress_->Tick() : -1;
    struct pollfd fds[2] = {{watched, POLLIN, 0}, {wakeReadFd_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) {
      DrainPipe(wakeReadFd_);
      if (stopping_.load()) return;
    }
    if (fds[0].revents != 0) {
      keyWaiting_.store(true);
      attention_.store(true);
    }
  }
}

void KeyWatcher::Wake() const {
  const char byte = 0;
  // A full pipe is already readable.
  [[maybe_unused]] const ssize_t written = write(wakeWriteFd_, &byte, 1);
}

}  // namespace udcsplit
