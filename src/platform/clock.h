// Time as the program needs it: hundredths of a second since start (the old
// time-of-day clock), milliseconds for waits, and sleeping.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now_ms() = 0;  // monotonic milliseconds since start
  virtual void sleep_ms(int ms) = 0;
  // Wall-clock time of day for the on-screen clock.
  virtual void time_of_day(int& hour, int& minute, int& second) = 0;

  std::int64_t hundredths() { return now_ms() / 10; }
};

// The installed clock (a steady clock unless a test installs a fake one).
Clock& clock();
void set_clock(Clock* c);

}  // namespace platform
