// Local date and time in the fixed forms of the run stamp.
#include "platform/clock.h"

#include <time.h>

#include <cstdio>

namespace udcsplit {

Clock::Reading SystemClock::Now() {
  const time_t now = time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  char date[32];
  char clock[32];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday,
                (t.tm_year + 1900) % 10000);
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return {date, clock};
}

}  // namespace udcsplit
