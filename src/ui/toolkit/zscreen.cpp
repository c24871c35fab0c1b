/*
 * Draws text, frames and shadows into the display's cell grid in two ways. A zScreenArea has its
 * own cursor and attribute, clips to its rectangle and can put back the cells it covered when it
 * is destroyed. The scr functions write at absolute positions through one shared cursor and
 * attribute. Areas that overlap and save what is under them must be destroyed newest first, or an
 * older one's cells are restored too early and then overwritten.
 */
#include "ui/toolkit/zscreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

platform::Display& D() { return platform::display(); }

// Code page 437 frame characters: corners TL, TR, BL, BR, horizontal, vertical.
const unsigned char kFrame[2][6] = {
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},  // double line
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // single line
};

// The clip bounds are inclusive. The edges stop short of the corners, which go last; in a frame
// one row high r1 equals row, so the bottom corners replace the top ones.
void draw_frame(int style, int row, int col, int rows, int cols, unsigned char attr, int clip_r0, int clip_c0,
                int clip_r1, int clip_c1) {
  if (rows < 1 || cols < 1) return;
  const unsigned char* f = kFrame[style ? 1 : 0];
  auto put = [&](int r, int c, unsigned char ch) {
    if (r >= clip_r0 && r <= clip_r1 && c >= clip_c0 && c <= clip_c1) D().put(r, c, ch, attr);
  };
  int r1 = row + rows - 1, c1 = col + cols - 1;
  for (int c = col + 1; c < c1; ++c) {
    put(row, c, f[4]);
    put(r1, c, f[4]);
  }
  for (int r = row + 1; r < r1; ++r) {
    put(r, col, f[5]);
    put(r, c1, f[5]);
  }
  put(row, col, f[0]);
  put(row, c1, f[1]);
  put(r1, col, f[2]);
  put(r1, c1, f[3]);
}

// The first pass works on a copy of the argument list, because formatting uses a list up and a
// long text needs a second pass. A text of 300 characters gets a 301-byte buffer, then is cut back
// to 300 to drop the terminator. A formatting error gives an empty string.
std::string vformat(const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  if (n < static_cast<int>(sizeof small)) return std::string(small, n);
  std::string big(n + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  big.resize(n);
  return big;
}

}  // namespace

// ---------------------------------------------------------------- zCellBlock

void zCellBlock::save(int r, int c, int nr, int nc) {
  // Keep only the part on the screen: nothing else can be put back.
  int r0 = std::max(r, 0), c0 = std::max(c, 0);
  // The end is reckoned from the unclipped start: r = -1 with nr = 3 gives r0 = 0 and r1 = 2, so
  // two rows are kept. A block wholly off the screen ends with no rows or no columns.
  int r1 = std::min(r + nr, platform::Display::ROWS), c1 = std::min(c + nc, platform::Display::COLS);
  row = r0;
  col = c0;
  rows = std::max(r1 - r0, 0);
  cols = std::max(c1 - c0, 0);
  cells.clear();
  cells.reserve(static_cast<size_t>(rows) * cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) cells.push_back(D().at(row + i, col + j));
}

// Reads the cells back in the row-by-row order in which save stored them.
void zCellBlock::restore() const {
  size_t k = 0;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j, ++k)
      if (k < cells.size()) D().put(row + i, col + j, cells[k].ch, cells[k].attr);
}

// --------------------------------------------------------------- zScreenArea

zScreenArea::zScreenArea(const zScreenSpec& spec, bool save_under, bool shadow)
    : zScreenArea(spec.row, spec.col, spec.rows, spec.cols, spec.atr, save_under, shadow) {}

// atr is kept as a pointer, so the caller's colour table must outlive the area; the fallback table
// is static for the same reason.
zScreenArea::zScreenArea(int row, int col, int rows, int cols, const unsigned char* atr, bool save_under, bool shadow)
    : row_(row), col_(col), rows_(rows > 0 ? rows : 0), cols_(cols > 0 ? cols : 0), atr_(atr) {
  static const unsigned char plain[6] = {0, 0x07, 0x70, 0x07, 0x0F, 0};
  if (!atr_) atr_ = plain;
  attr_ = atr_[1];
  saved_ = save_under;
  shadow_ = shadow;
  if (save_under) {
    under_.save(row_, col_, rows_, cols_);
    if (shadow) {
      // The two strips do not overlap. For an area of 5 rows by 20 columns at row 3, column 10,
      // the bottom strip is row 8, columns 12 to 31, and the right one rows 4 to 7, columns 30 and
      // 31.
      shadow_bottom_.save(row_ + rows_, col_ + 2, 1, cols_);
      shadow_right_.save(row_ + 1, col_ + cols_, rows_ - 1, 2);
    }
  }
  // Comes after the saves, so the strips hold the cells as they were before darkening.
  if (shadow) draw_shadow();
}

zScreenArea::~zScreenArea() {
  if (saved_) {
    if (shadow_) {
      shadow_right_.restore();
      shadow_bottom_.restore();
    }
    under_.restore();
  }
}

void zScreenArea::draw_shadow() {
  // The PC shadow: the cells keep their characters, drawn dark grey on black.
  for (int c = col_ + 2; c < col_ + cols_ + 2; ++c) D().set_attr(row_ + rows_, c, 0x08);
  for (int r = row_ + 1; r < row_ + rows_; ++r)
    for (int c = col_ + cols_; c < col_ + cols_ + 2; ++c) D().set_attr(r, c, 0x08);
}

// Drops cells outside the area while the callers still advance the cursor, so a line that is too
// long is cut, not wrapped.
void zScreenArea::put_cell(int r, int c, int ch) {
  if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
  D().put(row_ + r, col_ + c, static_cast<unsigned char>(ch), attr_);
}

void zScreenArea::rowcol(int row, int col) {
  cur_row_ = row;
  cur_col_ = col;
}

int zScreenArea::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  puts(s.c_str());
  return static_cast<int>(s.size());
}

void zScreenArea::puts(const char* s) {
  if (!s) return;
  for (; *s; ++s) {
    if (*s == '\n') {
      ++cur_row_;
      cur_col_ = 0;
    } else if (*s == '\r') {
      cur_col_ = 0;
    } else {
      put_cell(cur_row_, cur_col_++, static_cast<unsigned char>(*s));
    }
  }
}

void zScreenArea::putch(int ch, int count) {
  for (int i = 0; i < count; ++i) put_cell(cur_row_, cur_col_++, ch);
}

// Recolours cells from the cursor on; the characters and the cursor stay as they are.
void zScreenArea::chat(int count, unsigned char attr) {
  if (cur_row_ < 0 || cur_row_ >= rows_) return;
  for (int i = 0; i < count; ++i) {
    int c = cur_col_ + i;
    if (c >= 0 && c < cols_) D().set_attr(row_ + cur_row_, col_ + c, attr);
  }
}

void zScreenArea::cleareol() {
  for (int c = std::max(cur_col_, 0); c < cols_; ++c) put_cell(cur_row_, c, ' ');
}

void zScreenArea::cleareop() {
  cleareol();
  for (int r = std::max(cur_row_ + 1, 0); r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) put_cell(r, c, ' ');
}

void zScreenArea::clear() {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) put_cell(r, c, ' ');
  rowcol(0, 0);
}

// row and col count from the area's corner, but draw_frame works in screen positions, hence the
// added offsets.
void zScreenArea::box(int style, int row, int col, int rows, int cols) {
  draw_frame(style, row_ + row, col_ + col, rows, cols, attr_, row_, col_, row_ + rows_ - 1, col_ + cols_ - 1);
}

void zScreenArea::cursor() {
  D().set_cursor(row_ + cur_row_, col_ + cur_col_);
  D().show_cursor(true);
}

void zScreenArea::cursoff() { D().show_cursor(false); }

// ------------------------------------------------------------ direct output

namespace scr {
namespace {
int g_row = 0, g_col = 0;
unsigned char g_attr = 0x07;
}  // namespace

void move(int row, int col) {
  g_row = row;
  g_col = col;
  D().set_cursor(row, col);
}

void setattr(unsigned char attr) { g_attr = attr; }
unsigned char getattr() { return g_attr; }

void field(int row, int col, int width, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  // Both pads and cuts: with width 6, "abc" gains three spaces and "abcdefgh" becomes "abcdef", so
  // older text in the field is fully covered.
  s.resize(width > 0 ? static_cast<std::size_t>(width) : 0, ' ');
  move(row, col);
  puts(s.c_str());
}

// Resets just the stored position and colour; the display's own cursor stays put until the next
// move or write.
void reset() {
  g_row = g_col = 0;
  g_attr = 0x07;
}

int printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  puts(s.c_str());
  return static_cast<int>(s.size());
}

// Unlike the area's puts, this one checks no bounds and writes '\r' as a character. A newline goes
// to screen column 0, not to the column where the text began.
void puts(const char* s) {
  if (!s) return;
  for (; *s; ++s) {
    if (*s == '\n') {
      ++g_row;
      g_col = 0;
    } else {
      D().put(g_row, g_col++, static_cast<unsigned char>(*s), g_attr);
    }
  }
  D().set_cursor(g_row, g_col);
}

void putch(int ch, int count) {
  for (int i = 0; i < count; ++i) D().put(g_row, g_col++, static_cast<unsigned char>(ch), g_attr);
  D().set_cursor(g_row, g_col);
}

// Takes its own attribute and leaves the shared cursor and colour alone.
void fill(int row, int col, int rows, int cols, int ch, unsigned char attr) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) D().put(r, c, static_cast<unsigned char>(ch), attr);
}

void frame(int style, int row, int col, int rows, int cols, unsigned char attr) {
  draw_frame(style, row, col, rows, cols, attr, 0, 0, platform::Display::ROWS - 1, platform::Display::COLS - 1);
}

void cursor_on() { D().show_cursor(true); }

void cursor_off() { D().show_cursor(false); }

}  // namespace scr
