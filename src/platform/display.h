// The text screen: 25 rows of 80 cells, each a code page 437 character and a
// PC attribute (background x 16 + foreground). All drawing writes here; the
// terminal backend renders it, tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Display {
 public:
  static constexpr int ROWS = 25;
  static constexpr int COLS = 80;

  Display() { clear(0x07); }

  // Cells outside the screen are ignored on write and read as a blank.
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr);
  void set_attr(int row, int col, std::uint8_t attr);
  Cell at(int row, int col) const;
  void clear(std::uint8_t attr);

  // Text of a row segment as CP437 bytes (for tests and diagnostics).
  std::string text(int row, int col, int len) const;
  std::string row_text(int row) const { return text(row, 0, COLS); }
  std::uint8_t attr(int row, int col) const { return at(row, col).attr; }

  // The hardware text cursor.
  void set_cursor(int row, int col) {
    cur_row_ = row;
    cur_col_ = col;
  }
  void show_cursor(bool on) { cursor_on_ = on; }
  int cursor_row() const { return cur_row_; }
  int cursor_col() const { return cur_col_; }
  bool cursor_visible() const { return cursor_on_; }

  // Raised by every change; the backend clears it after a flush.
  bool dirty() const { return dirty_; }
  void clean() { dirty_ = false; }

 private:
  std::array<std::array<Cell, COLS>, ROWS> cells_{};
  int cur_row_ = 0, cur_col_ = 0;
  bool cursor_on_ = false;
  bool dirty_ = true;
};

// The one screen of the program.
Display& display();

}  // namespace platform
