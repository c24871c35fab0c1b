// The on-screen clock: time of day at a fixed position, renewed every second
// while the program waits for input.
#pragma once

class zRTClock {
 public:
  zRTClock(int row, int col, unsigned char attr);
  ~zRTClock();
  zRTClock(const zRTClock&) = delete;
  zRTClock& operator=(const zRTClock&) = delete;
  void draw();

 private:
  int row_, col_;
  unsigned char attr_;
  int hook_;
};
