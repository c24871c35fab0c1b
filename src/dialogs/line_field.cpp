/*
 * Edits one line of text and draws a window of it. Keys change the line's text and cursor; left_,
 * the offset of the first character shown, catches up only when shown() runs, which drawing,
 * cursor placement and column lookup all do first.
 */
#include "dialogs/line_field.h"

#include <algorithm>

#include "files/names.h"
#include "ui/toolkit/zscreen.h"

LineField::LineField(int width, int max_len, bool insert, const zLineKeys& keys, const unsigned char* atr)
    : normal_(atr[1]), active_(atr[4]), width_(width), keys_(keys) {
  line_.max = max_len;
  line_.insert = insert;
}

void LineField::set(const std::string& text, int pos) {
  line_.text = text;
  left_ = 0;
  set_cursor(pos);
}

void LineField::set_cursor(int pos) { line_.pos = std::clamp(pos, 0, line_.len()); }

bool LineField::key(int code) {
  // Capped at the length, so a text shorter than lowest() never puts the limit past its end.
  line_.lowest = std::min(lowest(), line_.len());
  return line_.apply(code, keys_);
}

LineField::Shown LineField::shown() {
  // Keep the cursor inside the field; a text that fits shows from its start
  // while the cursor is at its end.
  const int pos = line_.pos;
  if (pos < left_) left_ = pos;
  // With width 10 and the cursor at 12, left_ becomes 3 and the cursor takes the last column.
  if (pos > left_ + width_ - 1) left_ = pos - (width_ - 1);
  if (pos == line_.len() && line_.len() <= width_) left_ = 0;
  left_ = std::min(left_, line_.len());
  return {line_.text.substr(static_cast<std::size_t>(left_)), left_, 0};
}

void LineField::disp(int row, int col, bool active) {
  const std::string s = shown_name(shown().text);
  scr::move(row, col);
  scr::setattr(active ? active_ : normal_);
  scr::printf("%-*.*s", width_, width_, s.c_str());
}

void LineField::place_cursor(int row, int col) {
  const Shown s = shown();
  line_.pos = std::clamp(line_.pos, std::min(lowest(), line_.len()), line_.len());
  scr::move(row, col + s.lead + line_.pos - s.first);
}

int LineField::offset_at(int field_col) {
  const Shown s = shown();
  return std::clamp(s.first + field_col - s.lead, std::min(lowest(), line_.len()), line_.len());
}
