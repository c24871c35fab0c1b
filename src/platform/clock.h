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
  // The same in microseconds, for pacing the bytes of a transfer finer
  // than the 2.3 ms a byte takes on the radio's line. A clock that counts
  // milliseconds only answers them in whole milliseconds.
  virtual std::int64_t now_us() { return now_ms() * 1000; }
  virtual void sleep_us(std::int64_t us) {
    if (us > 0) sleep_ms(static_cast<int>((us + 999) / 1000));
  }
  // Wall-clock time of day for the on-screen clock.
  virtual void time_of_day(int& hour, int& minute, int& second) = 0;

  std::int64_t hundredths() { return now_ms() / 10; }
};

// The installed clock (a steady clock unless a test installs a fake one).
Clock& clock();
void set_clock(Clock* c);

}  // namespace platform
