// The key watcher thread on Windows, waiting on the console's input handle and woken through an
// event; see key_watcher.h.
#include "platform/key_watcher.h"

#include <windows.h>

#include <system_error>

#include "platform/windows/console_input.h"
#include "platform/windows/handles.h"

namespace udcsplit {

struct KeyWatcher::Waker {
  HANDLE event = nullptr;
};

KeyWatcher::KeyWatcher(int fd, std::atomic<bool>& attention)
    : fd_(fd), attention_(attention), wake_(std::make_unique<Waker>()) {}

KeyWatcher::~KeyWatcher() {
  Stop();
  if (wake_->event != nullptr) CloseHandle(wake_->event);
}

void KeyWatcher::OpenWake() {
  if (wake_->event == nullptr) wake_->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

bool KeyWatcher::Start(bool keyWaiting) {
  if (thread_.joinable()) return true;
  if (keyWaiting) {
    keyWaiting_.store(true);
    attention_.store(true);
  }
  if (wake_->event == nullptr) return false;
  stopping_.store(false);
  if (progress_ != nullptr) progress_->Begin();
  try {
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error&) {
    // Reported by the caller.
  }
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
  const HANDLE input = HandleOf(fd_);
  for (;;) {
    // Once a key is waiting, only the wake event is watched: the console stays signalled until
    // the key is taken, and watching it would spin.
    const bool watchInput = watchKeys_ && !keyWaiting_.load();
    const int timeoutMs = progress_ != nullptr ? progress_->Tick() : -1;
    const HANDLE handles[2] = {wake_->event, input};
    const DWORD woken =
        WaitForMultipleObjects(watchInput ? 2 : 1, handles, FALSE,
                               timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    if (woken == WAIT_FAILED) return;
    if (woken == WAIT_OBJECT_0 && stopping_.load()) return;
    if (woken == WAIT_OBJECT_0 + 1 && KeyWaitingIn(input)) {
      keyWaiting_.store(true);
      attention_.store(true);
    }
  }
}

void KeyWatcher::Wake() const { SetEvent(wake_->event); }

}  // namespace udcsplit
