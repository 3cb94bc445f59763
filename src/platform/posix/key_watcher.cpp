// The key watcher thread on POSIX, woken through a pipe; see key_watcher.h.
#include "platform/key_watcher.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/posix/signal_wake.h"

namespace udcsplit {

struct KeyWatcher::Waker {
  int readFd = -1;
  int writeFd = -1;
};

KeyWatcher::KeyWatcher(int fd, std::atomic<bool>& attention)
    : fd_(fd), attention_(attention), wake_(std::make_unique<Waker>()) {}

KeyWatcher::~KeyWatcher() {
  Stop();
  if (wake_->readFd >= 0) close(wake_->readFd);
  if (wake_->writeFd >= 0) close(wake_->writeFd);
}

void KeyWatcher::OpenWake() {
  int fds[2];
  if (wake_->readFd < 0 && OpenWakePipe(fds)) {
    wake_->readFd = fds[0];
    wake_->writeFd = fds[1];
  }
}

bool KeyWatcher::Start(bool keyWaiting) {
  if (thread_.joinable()) return true;
  if (keyWaiting) {
    keyWaiting_.store(true);
    attention_.store(true);
  }
  if (wake_->readFd < 0) return false;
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
    struct pollfd fds[2] = {{watched, POLLIN, 0}, {wake_->readFd, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) {
      DrainPipe(wake_->readFd);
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
  [[maybe_unused]] const ssize_t written = write(wake_->writeFd, &byte, 1);
}

}  // namespace udcsplit
