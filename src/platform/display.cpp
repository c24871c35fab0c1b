/*
 * Holds the screen as cells in memory; writers raise dirty_, which stays up until clean() is
 * called.
 */
#include "platform/display.h"

namespace platform {

void Display::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row < 0 || row >= ROWS || col < 0 || col >= COLS) return;
  Cell& c = cells_[row][col];
  // Rewriting a cell with what it already holds does not raise dirty_.
  if (c.ch != ch || c.attr != attr) {
    c.ch = ch;
    c.attr = attr;
    dirty_ = true;
  }
}

void Display::set_attr(int row, int col, std::uint8_t attr) {
  // Checked here too, since the cell is read before put() can check.
  if (row < 0 || row >= ROWS || col < 0 || col >= COLS) return;
  put(row, col, cells_[row][col].ch, attr);
}

Cell Display::at(int row, int col) const {
  if (row < 0 || row >= ROWS || col < 0 || col >= COLS) return Cell{};
  return cells_[row][col];
}

void Display::clear(std::uint8_t attr) {
  for (auto& r : cells_)
    for (auto& c : r) c = Cell{' ', attr};
  dirty_ = true;
}

std::string Display::text(int row, int col, int len) const {
  std::string s;
  // at() gives blanks past the edge: text(0, 78, 4) is two cells and two spaces.
  for (int i = 0; i < len; ++i) s.push_back(static_cast<char>(at(row, col + i).ch));
  return s;
}

Display& display() {
  static Display d;
  return d;
}

}  // namespace platform
