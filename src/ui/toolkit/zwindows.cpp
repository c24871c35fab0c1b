/*
 * Draws framed boxes and runs the two kinds that wait for an answer. zBox draws over its full
 * rectangle and then shrinks its area to the inside of the frame, so the notice and the decision
 * place their text relative to that. Both split the text once to size the box, before the base is
 * built, and again to print it; the size helpers and the constructors must therefore agree on the
 * layout.
 */
#include "ui/toolkit/zwindows.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/toolkit/zevent.h"

namespace {

// Never returns an empty list: null or empty text gives one empty line, and a final "\n" adds an
// empty line at the end.
std::vector<std::string> split_lines(const char* text) {
  std::vector<std::string> lines;
  std::string cur;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(*p);
    }
  }
  lines.push_back(cur);
  return lines;
}

int widest(const std::vector<std::string>& lines) {
  size_t w = 0;
  for (auto& l : lines) w = std::max(w, l.size());
  return static_cast<int>(w);
}

// The decision box's buttons and the gap between them.
const char kOk[] = " OK ";
const char kCancel[] = " CANCEL ";
constexpr int kOkWidth = sizeof kOk - 1;
constexpr int kCancelWidth = sizeof kCancel - 1;
constexpr int kButtonGap = 4;
constexpr int kButtonsWidth = kOkWidth + kButtonGap + kCancelWidth;

int notice_rows(const char* text) { return static_cast<int>(split_lines(text).size()) + 2; }
int notice_cols(const char* text) { return widest(split_lines(text)) + 4; }
int decision_rows(const char* text) { return static_cast<int>(split_lines(text).size()) + 4; }
// Whichever is wider, text or buttons, sets the width, and the last 2 are the frame. A widest line
// of 10 gives max(12, 20) + 2 = 22 columns, 20 of them inside, and the 16 columns of buttons start
// at inside column 2.
int decision_cols(const char* text) { return std::max(widest(split_lines(text)) + 2, kButtonsWidth + 4) + 2; }

}  // namespace

// ---------------------------------------------------------------------- zBox

zBox::zBox(int row, int col, int rows, int cols, const unsigned char* atr, bool save_under)
    : zScreenArea(row, col, rows, cols, atr, save_under, true),
      frame_row_(row),
      frame_col_(col),
      frame_rows_(rows),
      frame_cols_(cols) {
  // Clearing and framing must come before the area shrinks, since output is clipped to it.
  normal();
  clear();
  box(atr_[0], 0, 0, rows, cols);
  // From here on the area is the inside of the frame.
  row_ = row + 1;
  col_ = col + 1;
  rows_ = std::max(rows - 2, 0);
  cols_ = std::max(cols - 2, 0);
  rowcol(0, 0);
}

// Written straight to the display, because the frame row lies outside the area. A long title is
// cut to the space between the corners; with 20 columns and 5 characters it starts 7 columns right
// of the frame's left edge.
void zBox::title(const char* text) {
  if (!text) return;
  int inner = frame_cols_ - 2;
  int len = static_cast<int>(std::strlen(text));
  if (len > inner) len = inner;
  if (len <= 0) return;
  int start = frame_col_ + 1 + (inner - len) / 2;
  for (int i = 0; i < len; ++i)
    platform::display().put(frame_row_, start + i, static_cast<unsigned char>(text[i]), atr_[1]);
}

// ------------------------------------------------------------------- zNotice

zNotice::zNotice(int row, int col, const unsigned char* atr, const char* text, int)
    : zBox(row, col, notice_rows(text), notice_cols(text), atr) {
  auto lines = split_lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    rowcol(static_cast<int>(i), 1);
    puts(lines[i].c_str());
  }
}

// Mouse movements and button releases are passed over; 0 means that the queue yielded no event.
int zNotice::wait() {
  zEvent ev;
  for (;;) {
    if (!zEQ.get(ev)) return 0;
    if (ev.kind == platform::EV_MOUSE) {
      if (ev.code == platform::M_LEFT_PRESS || ev.code == platform::M_RIGHT_PRESS) return ev.kind;
      continue;
    }
    return ev.kind;  // key, timer or Ctrl-Break
  }
}

// ----------------------------------------------------------------- zDecision

zDecision::zDecision(int row, int col, const char* text, const unsigned char* atr, int)
    : zBox(row, col, decision_rows(text), decision_cols(text), atr) {
  auto lines = split_lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    rowcol(static_cast<int>(i), 1);
    puts(lines[i].c_str());
  }
  // One blank row separates text and buttons: a single line stands on row 0, the buttons on row 2.
  int brow = static_cast<int>(lines.size()) + 1;
  int bcol = (cols_ - kButtonsWidth) / 2;
  hilite();
  rowcol(brow, bcol);
  puts(kOk);
  rowcol(brow, bcol + kOkWidth + kButtonGap);
  puts(kCancel);
  normal();
  // Kept as screen positions, since choice() compares them with the mouse's; row_ and col_ already
  // mean the inside of the frame here.
  ok_row_ = row_ + brow;
  ok_col_ = col_ + bcol;
  cancel_col_ = ok_col_ + kOkWidth + kButtonGap;
}

bool zDecision::choice() {
  zEvent ev;
  for (;;) {
    if (!zEQ.get(ev)) return false;
    if (ev.kind == platform::EV_KEY) {
      int ch = ev.code & 0xFF;
      return ch == 0x0D || ch == 'Y' || ch == 'y';
    }
    if (ev.kind != platform::EV_MOUSE) return false;  // timer, Ctrl-Break
    if (ev.code == platform::M_RIGHT_PRESS) return false;
    // Clicks on another row or in the gap between the buttons fall through and the wait goes on.
    if (ev.code != platform::M_LEFT_PRESS || ev.row != ok_row_) continue;
    if (ev.col >= ok_col_ && ev.col < ok_col_ + kOkWidth) return true;
    if (ev.col >= cancel_col_ && ev.col < cancel_col_ + kCancelWidth) return false;
  }
}
