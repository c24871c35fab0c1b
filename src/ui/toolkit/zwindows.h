// Framed windows: boxes, notices and OK/CANCEL decisions.
#pragma once

#include "ui/toolkit/zscreen.h"

// A framed, shadowed box; the frame style is colour-set byte 0.
class zBox : public zScreenArea {
 public:
  zBox(int row, int col, int rows, int cols, const unsigned char* atr, bool save_under = true);
  // Title centred on the top frame row.
  void title(const char* text);
};

// A box sized to its text (lines split at "\n"), drawn at (row, col).
class zNotice : public zBox {
 public:
  zNotice(int row, int col, const unsigned char* atr, const char* text, int flags = 0);
  // Until a key or a left or right press; also ends on a timer event (a
  // notice shown with zEQ.set_timer goes by itself). Returns the event kind.
  int wait();
};

// A box with one or two lines of text and the buttons "OK" and "CANCEL".
class zDecision : public zBox {
 public:
  zDecision(int row, int col, const char* text, const unsigned char* atr, int flags = 0);
  // True for Enter, Y, y or a click on OK; false for anything else.
  bool choice();
 private:
  int ok_row_ = 0, ok_col_ = 0, cancel_col_ = 0;
};
