// Screen areas and direct output on the cell display.
#pragma once

#include <cstdarg>
#include <vector>

#include "platform/display.h"

// A colour set: 0 frame style (0 double, 1 single line), 1 normal,
// 2 highlight, 3 disabled / third colour, 4 hot key / value colour, 5 spare.
using zColorSet = unsigned char[6];

struct zScreenSpec {
  int row, col, rows, cols;
  const unsigned char* atr;
};

// A saved rectangle of cells.
struct zCellBlock {
  int row = 0, col = 0, rows = 0, cols = 0;
  std::vector<platform::Cell> cells;
  void save(int r, int c, int nr, int nc);  // copy from the display
  void restore() const;                     // put back on the display
};

// A rectangular area of the screen with its own cursor and attribute. Output
// is clipped to the area. With save-under the cells under it (and under its
// shadow: one row below, two columns right) are restored on destruction.
class zScreenArea {
 public:
  zScreenArea(const zScreenSpec& spec, bool save_under = false, bool shadow = false);
  zScreenArea(int row, int col, int rows, int cols, const unsigned char* atr, bool save_under = false,
              bool shadow = false);
  virtual ~zScreenArea();
  zScreenArea(const zScreenArea&) = delete;
  zScreenArea& operator=(const zScreenArea&) = delete;

  // Relative cursor position within the area.
  void rowcol(int row, int col);
  int row() const { return cur_row_; }
  int col() const { return cur_col_; }
  int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void puts(const char* s);
  void putch(int ch, int count = 1);
  // Change the attribute of count cells from the cursor on (text stays).
  void chat(int count, unsigned char attr);
  void cleareol();  // clear to the end of the cursor's row
  void cleareop();  // clear to the end of the area
  void clear();
  // Frame of style 0 (double) or 1 (single) at relative (row, col).
  void box(int style, int row, int col, int rows, int cols);
  void hilite() { attr_ = atr_[2]; }
  void normal() { attr_ = atr_[1]; }
  void tmpattr(unsigned char a) { attr_ = a; }
  void setattr(unsigned char a) { attr_ = a; }
  unsigned char attr() const { return attr_; }
  // Show the text cursor at the area's cursor position, or hide it.
  void cursor();
  void cursoff();

  int top() const { return row_; }
  int left() const { return col_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const unsigned char* atr() const { return atr_; }

 protected:
  // One character at relative (r, c) in the current attribute, clipped.
  void put_cell(int r, int c, int ch);
  void draw_shadow();
  int row_, col_, rows_, cols_;
  const unsigned char* atr_;
  unsigned char attr_;
  int cur_row_ = 0, cur_col_ = 0;
  bool saved_ = false;
  bool shadow_ = false;
  zCellBlock under_;
  // The shadow's cells: the row below (shifted two columns right) and the
  // two columns to the right.
  zCellBlock shadow_bottom_, shadow_right_;
};

// Direct output at absolute screen positions (status header, grid, critical
// error box).
namespace scr {
// Output moves the text cursor along, as the PC's did.
void move(int row, int col);
void setattr(unsigned char attr);
unsigned char getattr();
int printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void puts(const char* s);
// Formatted text in a field of width cells at (row, col): cut at the width,
// the rest of the field cleared, so a shorter value leaves nothing of a
// longer one behind. The cursor ends after the field.
void field(int row, int col, int width, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void putch(int ch, int count = 1);
void fill(int row, int col, int rows, int cols, int ch, unsigned char attr);
// Frame of style 0 (double) or 1 (single) around the rectangle.
void frame(int style, int row, int col, int rows, int cols, unsigned char attr);
void cursor_on();
void cursor_off();
// Position and attribute back to their values at program load.
void reset();
}  // namespace scr
