// The clock that stamps every run in the log, and tells how much time has passed within a run.
#ifndef UDCSPLIT_PLATFORM_CLOCK_H_
#define UDCSPLIT_PLATFORM_CLOCK_H_

#include <cstdint>
#include <string>

namespace udcsplit {

class Clock {
 public:
  virtual ~Clock() = default;
  struct Reading {
    std::string date;  // mm-dd-yyyy
    std::string time;  // hh:mm:ss, 24-hour
  };
  // The current local date and time, read at one instant.
  virtual Reading Now() = 0;
  // Milliseconds from some fixed moment; never goes back, whatever the date does.
  virtual int64_t Milliseconds() = 0;
};

class SystemClock : public Clock {
 public:
  Reading Now() override;
  int64_t Milliseconds() override;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_CLOCK_H_
