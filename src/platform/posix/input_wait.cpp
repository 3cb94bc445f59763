// Waiting for console input on POSIX, with poll(); see input_wait.h.
#include "platform/input_wait.h"

#include <poll.h>

#include <cerrno>

#include "platform/posix/signal_wake.h"

namespace udcsplit {

Wait WaitForInput(int fd, int timeoutMs) {
  for (;;) {
    if (SignalWaiting()) return Wait::kSignal;
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready == 0) return Wait::kTimeout;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Wait::kReady;
    }
    if (fds[1].revents != 0) DrainSignalWake();
    if (fds[0].revents != 0) return Wait::kReady;
  }
}

bool InputReadyNow(int fd) {
  struct pollfd pollFd = {fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&pollFd, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace udcsplit
