// Local date and time in the fixed forms of the run stamp, from GetLocalTime.
#include "platform/clock.h"

#include <windows.h>

#include <cstdio>

namespace udcsplit {

Clock::Reading SystemClock::Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  char date[32];
  char clock[32];
  std::snprintf(date, sizeof date, "%02u-%02u-%04u", t.wMonth, t.wDay, t.wYear % 10000u);
  std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
  return {date, clock};
}

}  // namespace udcsplit
