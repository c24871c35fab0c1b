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
  // The cells belong to whatever window the bar sits in; that window puts
  // the screen back.
  ~zScrollbar() = default;
  zScrollbar(const zScrollbar&) = delete;
  zScrollbar& operator=(const zScrollbar&) = delete;
  void set(int percent);  // thumb position 0..100
  int position() const { return percent_; }
  // Mouse events on the bar: a left press on an arrow STEP_UP or STEP_DOWN,
  // a left press on the track or a drag along it JUMP + p; a right press
  // anywhere -2; anything else -4.
  int process_event(const zEvent& ev);
  void draw();

 private:
  int track() const;       // cells between the arrows
  int thumb_cell() const;  // 0..track() - 1
  void put(int i, unsigned char ch);
  zScrollSpec spec_;
  bool vertical_;
  int percent_ = 0;
};
