#include "ui/menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/keys.h"

namespace {

int text_len(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// The mask keeps the argument within 0 to 127, where toupper is defined.
int upper7(int ch) { return std::toupper(ch & 0x7F); }

}  // namespace

// Fills exactly inner_width columns from column 1, so that the frame stays whole and no old text
// remains: width 10 and "Save" give a blank, 4 letters and 5 blanks. Longer text is cut.
void menu_line(zScreenArea& area, int row, const char* text, int inner_width, unsigned char attr) {
  area.setattr(attr);
  area.rowcol(row, 1);
  area.putch(' ');
  int len = text_len(text);
  if (len > inner_width - 1) len = inner_width - 1;
  for (int i = 0; i < len; ++i) area.putch(static_cast<unsigned char>(text[i]));
  if (inner_width - 1 - len > 0) area.putch(' ', inner_width - 1 - len);
}

int zMenu::widest(const zMenuData& data) {
  int w = 0;
  for (int i = 0; i < data.count; ++i) w = std::max(w, text_len(data.texts ? data.texts[i] : nullptr));
  return w;
}

zMenu::zMenu(int row, int col, const unsigned char* atr, const zBitVec16& allowed, const zMenuData& data,
             zScreenArea* comment, zCellBlock* buffer, bool shadow)
    : zScreenArea(row, col, data.count + 2, widest(data) + 4, atr, true, shadow),
      allowed_(allowed),
      data_(data),
      comment_(comment),
      buffer_(buffer) {
  inner_width_ = cols_ - 2;
  if (buffer_) save_box(*buffer_);
  current_ = 0;  // refresh() puts it on the first allowed item
  refresh();
  draw_frame();
}

zMenu::~zMenu() {
  if (comment_) {
    comment_->normal();
    comment_->rowcol(0, 0);
    comment_->cleareol();
  }
  if (buffer_) recover_box(*buffer_);
}

bool zMenu::valid(int item) const { return item >= 1 && item <= data_.count; }

void zMenu::draw_item(int item, bool highlighted) {
  if (!valid(item)) return;
  bool ok = allowed_.test(item);
  unsigned char a = highlighted ? atr_[2] : ok ? atr_[1] : atr_[3];
  menu_line(*this, item, data_.texts ? data_.texts[item - 1] : nullptr, inner_width_, a);
  if (data_.hot && ok && (data_.hot[item - 1] & 0xFF)) {
    // Column 0 is the frame and column 1 a blank, so the text starts at column 2, and the high
    // byte is the offset into it. The letter is coloured after menu_line(), which would paint over
    // it.
    rowcol(item, 2 + (data_.hot[item - 1] >> 8));
    chat(1, atr_[4]);
  }
  normal();
}

void zMenu::draw_frame() {
  normal();
  box(atr_[0], 0, 0, rows_, cols_);
}

void zMenu::show_comment() {
  if (!comment_) return;
  comment_->normal();
  comment_->rowcol(0, 0);
  comment_->cleareol();
  if (data_.comments && valid(current_) && data_.comments[current_ - 1]) comment_->puts(data_.comments[current_ - 1]);
}

void zMenu::modify(int item, bool highlighted) {
  draw_item(item, highlighted);
  show_comment();
}

void zMenu::refresh() {
  // key_event() relies on this count to tell whether current_ is a real item, so a changed set
  // needs a refresh().
  allowed_count_ = 0;
  int first = 0;
  for (int i = 1; i <= data_.count; ++i) {
    if (allowed_.test(i)) {
      ++allowed_count_;
      if (!first) first = i;
    }
    draw_item(i, false);
  }
  // A new allowed set may have taken the current item away: the cursor never
  // rests on an item that cannot be chosen.
  if (!valid(current_) || !allowed_.test(current_)) current_ = first ? first : data_.count + 1;
  if (valid(current_)) modify(current_, true);
}

void zMenu::move_to(int item) {
  if (!valid(item) || !allowed_.test(item) || item == current_) return;
  // modify() also shows the comment of current_, so the old item is repainted before the change
  // and the new one after it.
  if (valid(current_)) modify(current_, false);
  current_ = item;
  modify(current_, true);
}

int zMenu::spot(int item) {
  move_to(item);
  return current_;
}

int zMenu::hot(int ch) {
  if (!data_.hot) return 0;
  int want = upper7(ch);
  // A key without a character (function keys, Alt combinations) is no hot
  // letter: hot entry 0 means the item has none.
  if (!want) return 0;
  // Hot letters are compared in upper case, so that a table may give them
  // in either case.
  for (int i = 1; i <= data_.count; ++i)
    if (upper7(data_.hot[i - 1] & 0xFF) == want) return i;
  return 0;
}

void zMenu::title(const char* text) {
  int len = text_len(text);
  int start = 0;
  // A cut title fills the inner width and its brackets take the two corners. With inner width 20,
  // a title of 6 characters has its brackets at columns 7 and 14.
  if (len >= inner_width_)
    len = inner_width_;
  else
    start = (inner_width_ - len) / 2;
  normal();
  rowcol(0, start);
  putch('[');
  for (int i = 0; i < len; ++i) putch(static_cast<unsigned char>(text[i]));
  putch(']');
}

void zMenu::save_box(zCellBlock& buffer) { buffer.save(row_, col_, rows_, cols_); }
void zMenu::recover_box(const zCellBlock& buffer) { buffer.restore(); }

int zMenu::step(int dir) {
  const int n = data_.count + 1;
  for (int k = 1; k < n; ++k) {
    // % can give a negative result, so n is added: with 5 items, Up from item 1 passes over 0 and
    // then gets -1 + 6 = 5.
    int i = ((current_ + dir * k) % n + n) % n;
    // i runs over 0..count; 0 stands for "one past the last", never allowed.
    if (i >= 1 && allowed_.test(i)) return i;
  }
  // No other item is allowed; move_to() refuses 0 and the cursor stays.
  return 0;
}

int zMenu::process_event(const zEvent& ev, int buttons) {
  return route_menu_event(
      ev, [this](int code) { return key_event(code); },
      [this, buttons](const zEvent& e) { return mouse_event(e, buttons); });
}

int zMenu::key_event(int code) {
  switch (code) {
    case key::Esc:
      return MENU_CLOSED;
    case key::Enter:
      return allowed_count_ ? current_ : 0;
    case key::Space:
      return allowed_count_ ? current_ + MENU_SPACE : 0;
    case key::F1:
      return allowed_count_ ? (current_ | MENU_HELP) : 0;
    case key::Up:
    case key::Down:
      if (allowed_count_) move_to(step(code == key::Up ? -1 : 1));
      return MENU_USED;
    default: {
      int item = hot(code & 0xFF);
      // hot() finds a letter whether or not its item is allowed, so that is checked here. Unlike
      // the arrows, a hot letter chooses at once.
      if (item && allowed_.test(item)) {
        move_to(item);
        return item;
      }
      return MENU_NOT_USED;
    }
  }
}

int zMenu::mouse_event(const zEvent& ev, int buttons) {
  if (ev.code == platform::M_RIGHT_PRESS) return MENU_CLOSED;
  int r = ev.row - row_, c = ev.col - col_;
  bool inside = r >= 0 && r < rows_ && c >= 0 && c < cols_;
  if (!inside) return ev.code == platform::M_LEFT_PRESS ? MENU_CLOSED : MENU_NOT_USED;
  if (r < 1 || r > data_.count || c < 1 || c > inner_width_) return MENU_NOT_USED;
  bool ok = allowed_.test(r);
  if (ev.code == platform::M_LEFT_PRESS || (ev.code == platform::M_MOVE && (buttons & platform::BTN_LEFT))) {
    if (ok) move_to(r);
    return MENU_USED;
  }
  if (ev.code == platform::M_LEFT_RELEASE) return ok ? current_ : MENU_USED;
  return MENU_NOT_USED;
}

int zMenu::select(int start) {
  if (start) move_to(start);
  for (;;) {
    int buttons = zEQ.buttons();
    zEvent ev;
    if (!zEQ.get(ev)) return MENU_CLOSED;
    int r = process_event(ev, buttons);
    // The 0 that key_event() returns for Enter in a menu without allowed items does not end the
    // loop.
    if (r > 0 || r == MENU_CLOSED || r == MENU_TIMER) return r;
  }
}
