// Push buttons of dialogs: a label at a fixed place that a left press on it,
// or its key, presses.
#pragma once

#include <string>

#include "ui/toolkit/zevent.h"

class zButton {
 public:
  // label drawn at absolute screen (row, col) in attr; key (0 = none) is a
  // key code that presses the button too.
  zButton(int row, int col, const char* label, unsigned char attr, int key = 0);
  // True when the event presses the button.
  bool process_event(const zEvent& ev) const;
  void draw(unsigned char attr);
  bool hit(int row, int col) const;
  int row() const { return row_; }
  int col() const { return col_; }
  int width() const { return static_cast<int>(label_.size()); }

 private:
  int row_, col_;
  std::string label_;
  int key_;
};
