// The time that passes within a run, the same on every system.
#include "platform/clock.h"

#include <chrono>

namespace udcsplit {

int64_t SystemClock::Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace udcsplit
