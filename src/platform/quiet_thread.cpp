// A thread that inherits a mask of every signal.
#include "platform/quiet_thread.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>

namespace udcsplit {

std::thread StartQuietThread(std::function<void()> body) {
  // A new thread starts with the mask of the thread that creates it.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::thread thread;
  try {
    thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace udcsplit
