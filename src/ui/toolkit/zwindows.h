// Framed windows: boxes, notices and OK/CANCEL decisions.
#pragma once

#include "ui/toolkit/zscreen.h"

// A framed, shadowed box; the frame style is colour-set byte 0. Output is
// relative to the inside of the frame.
class zBox : public zScreenArea {
 public:
  zBox(int row, int col, int rows, int cols, const unsigned char* atr, bool save_under = true);
  // Title centred on the top frame row.
  void title(const char* text);
  // The area itself is the inside of the frame; these give the frame.
  int frame_row() const { return frame_row_; }
  int frame_col() const { return frame_col_; }
  int frame_rows() const { return frame_rows_; }
  int frame_cols() const { return frame_cols_; }

 private:
  int frame_row_, frame_col_, frame_rows_, frame_cols_;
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
  // True for Enter, Y, y or a click on OK; false for any other key, a click
  // on CANCEL, a right press, a timer or Ctrl-Break (other mouse events are
  // passed over).
  bool choice();

 private:
  int ok_row_ = 0, ok_col_ = 0, cancel_col_ = 0;
};
