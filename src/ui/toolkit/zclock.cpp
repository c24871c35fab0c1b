/*
 * Paints the time of day once at construction, then again from a second hook of the event queue,
 * so the display moves on only while the queue is being read.
 */
#include "ui/toolkit/zclock.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/display.h"
#include "ui/toolkit/zevent.h"

zRTClock::zRTClock(int row, int col, unsigned char attr) : row_(row), col_(col), attr_(attr) {
  draw();
  hook_ = zEQ.add_second_hook([this] { draw(); });
}

// The hook captured this object's address, so it has to go first.
zRTClock::~zRTClock() { zEQ.remove_second_hook(hook_); }

void zRTClock::draw() {
  int h = 0, m = 0, s = 0;
  platform::clock().time_of_day(h, m, s);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d:%02d", h % 100, m % 100, s % 100);
  for (int i = 0; buf[i]; ++i) platform::display().put(row_, col_ + i, static_cast<unsigned char>(buf[i]), attr_);
}
