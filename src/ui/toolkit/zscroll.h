// Scroll bars: an arrow at each end and a track with a thumb.
#pragma once

#include "ui/toolkit/zevent.h"

struct zScrollSpec {
  int row, col, length;
  const unsigned char* atr;
};

class zScrollbar {
 public:
  // Results of process_event besides "not mine" (-4).
  static constexpr int STEP_UP = 0x2000;
  static constexpr int STEP_DOWN = 0x2001;
  static constexpr int JUMP = 0x2200;  // + percent 0..100

  zScrollbar(const zScrollSpec& spec, bool vertical = true);
  ~zScrollbar();
  zScrollbar(const zScrollbar&) = delete;
  zScrollbar& operator=(const zScrollbar&) = delete;
  void set(int percent);  // thumb position 0..100
  int position() const { return percent_; }
  // Mouse events on the bar: STEP_UP, STEP_DOWN, JUMP + p, or -4.
  int process_event(const zEvent& ev);
  void draw();
 private:
  zScrollSpec spec_;
  bool vertical_;
  int percent_ = 0;
};
