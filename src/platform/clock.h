// The clock that stamps every run in the log.
#ifndef UDCSPLIT_PLATFORM_CLOCK_H_
#define UDCSPLIT_PLATFORM_CLOCK_H_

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
};

class SystemClock : public Clock {
 public:
  Reading Now() override;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_CLOCK_H_
