/*
 * Shows a boxed list that scrolls in a window and returns the item the user picks. The item on a
 * row is top_ + row, both counted so that items and rows start at 1, and crow_ is the row of the
 * bar. select feeds each event to the scrollbar first and then to the key and mouse handlers,
 * which move top_ and crow_ and redraw. The comment area and the buffer belong to the caller and
 * must outlive the menu, as the destructor still uses them.
 */
#include "ui/bmenu.h"

#include <algorithm>
#include <cstring>

#include "platform/keys.h"

BigMenu::BigMenu(int row, int col, int visible, const unsigned char* atr, const zBitVecX& allowed,
                 const zMenuData& data, zScreenArea* comment, zCellBlock* buffer, int total)
    : zScreenArea(row, col, std::max(visible, 1) + 2, zMenu::widest(data) + 4, atr, buffer == nullptr, false),
      allowed_(allowed),
      data_(data),
      comment_(comment),
      buffer_(buffer),
      visible_(std::max(visible, 1)),
      total_(total ? total : data.count) {
  // What is left between the two border columns.
  inner_width_ = cols_ - 2;
  // Has to precede the drawing, so that the destructor can put back what the menu covers.
  if (buffer_) buffer_->save(row_, col_, rows_, cols_);
  normal();
  box(atr_[0], 0, 0, rows_, cols_);
  bar_ = std::make_unique<zScrollbar>(zScrollSpec{row_ + 1, col_ + inner_width_ + 1, visible_, atr_}, true);
  disp_options();
}

BigMenu::~BigMenu() {
  if (comment_) {
    comment_->normal();
    comment_->rowcol(0, 0);
    comment_->cleareol();
  }
  if (buffer_) buffer_->restore();
  bar_.reset();
}

// 30 items in 10 rows give 20; a list shorter than the window gives 0 and cannot scroll.
int BigMenu::max_top() const { return std::max(total_ - visible_, 0); }

bool BigMenu::exists(int item) const { return item >= 1 && item <= total_; }

// The existence test comes first, so allowed_ is not asked about rows past the end of the list.
bool BigMenu::allowed_at(int r) const { return exists(top_ + r) && allowed_.test(top_ + r); }

void BigMenu::draw_row(int r) {
  int item = top_ + r;
  if (!exists(item)) {
    menu_line(*this, r, "", inner_width_, atr_[1]);
  } else {
    // A texts array, when given, must reach total_ entries, not just the visible ones.
    const char* text = data_.texts ? data_.texts[item - 1] : nullptr;
    menu_line(*this, r, text, inner_width_, allowed_.test(item) ? atr_[1] : atr_[3]);
  }
  normal();
}

// index is a window row counted from 0, not an item number. The line is cleared first, so a row
// without a comment leaves it blank.
void BigMenu::show_comment(int index) {
  if (!comment_) return;
  comment_->normal();
  comment_->rowcol(0, 0);
  comment_->cleareol();
  if (data_.comments && index >= 0 && index < visible_ && data_.comments[index]) comment_->puts(data_.comments[index]);
}

void BigMenu::draw_bar(bool on) {
  if (on) {
    // A list shorter than its window has rows without an item.
    const char* text = data_.texts && exists(current()) ? data_.texts[current() - 1] : nullptr;
    menu_line(*this, crow_, text, inner_width_, atr_[2]);
    normal();
  } else {
    draw_row(crow_);
  }
  show_comment(0);
}

void BigMenu::set_scroll() {
  int span = total_ - visible_;
  // Position in percent: top_ 5 of a span of 20 gives 25. The test also prevents a division by
  // zero.
  bar_->set(span > 0 ? top_ * 100 / span : 0);
}

void BigMenu::disp_options() {
  for (int r = 1; r <= visible_; ++r) draw_row(r);
  if (allowed_at(crow_)) draw_bar(true);
  set_scroll();
}

// A page moved the bar onto an item that cannot be chosen (the last
// channels of a list that offers fewer than it shows): it goes to the
// nearest one in the window that can, first in the direction `first`
// (-1 up, 1 down), so that it stays in sight and Enter takes what it shows.
void BigMenu::settle(int first) {
  if (allowed_at(crow_)) return;
  for (int dir : {first, -first})
    for (int r = crow_ + dir; r >= 1 && r <= visible_; r += dir)
      if (allowed_at(r)) {
        crow_ = r;
        return;
      }
}

// After a cursor move the bar is shown even on an item that cannot be chosen.
void BigMenu::redraw_with_bar() {
  disp_options();
  if (!allowed_at(crow_)) draw_bar(true);
}

void BigMenu::refresh(int item) {
  // Only moves the bar within the window: with top_ 5 and 10 rows, items 6 to 15 are taken and
  // others ignored.
  if (item <= top_ || item > top_ + visible_ || !exists(item)) return;
  // The old row must be redrawn before crow_ changes, since draw_bar works on crow_.
  draw_bar(false);
  crow_ = item - top_;
  draw_bar(true);
}

void BigMenu::title(const char* text) {
  int len = text ? static_cast<int>(std::strlen(text)) : 0;
  if (len > inner_width_) return;
  normal();
  // Centres over the full width, borders included: inner width 20 and 6 characters give column 8,
  // with 8 columns free on each side.
  rowcol(0, (inner_width_ - len + 2) / 2);
  puts(text ? text : "");
}

void BigMenu::scroll_to(int top) {
  top_ = std::clamp(top, 0, max_top());
  disp_options();
}

int BigMenu::select(int start) {
  if (start >= 1 && start <= total_ && start != current()) {
    // Puts the start item near the middle: item 15 of 30 in 10 rows gives top_ 9 and row 6. Near
    // either end the clamp holds the window and the row takes up the difference.
    top_ = std::clamp(start - visible_ / 2 - 1, 0, max_top());
    crow_ = start - top_;
    disp_options();
  }
  for (;;) {
    int buttons = zEQ.buttons();
    zEvent ev;
    if (!zEQ.get(ev)) return MENU_CLOSED;
    int sb = bar_->process_event(ev);
    if (sb == zScrollbar::STEP_UP) {
      if (top_ >= 1) scroll_to(top_ - 1);
    } else if (sb == zScrollbar::STEP_DOWN) {
      if (top_ + visible_ < total_) scroll_to(top_ + 1);
    } else if (sb >= zScrollbar::JUMP && sb <= zScrollbar::JUMP + 100) {
      // A jump to 50 with 30 items in 10 rows gives top_ 10. A list shorter than the window gives
      // a negative value or zero, which scroll_to turns into 0.
      scroll_to((sb - zScrollbar::JUMP) * (total_ - visible_) / 100);
    } else {
      int before = crow_;
      int r = process_event(ev, buttons);
      // A positive result is an item number, carrying MENU_HELP when F1 was pressed.
      if (r > 0 || r == MENU_CLOSED || r == MENU_TIMER) return r;
      // Replaces the first comment, which draw_bar has just shown, with that of the new row.
      if (crow_ != before) show_comment(crow_ - 1);
    }
  }
}

int BigMenu::process_event(const zEvent& ev, int buttons) {
  return route_menu_event(
      ev, [this](int code) { return key_event(code); },
      [this, buttons](const zEvent& e) { return mouse_event(e, buttons); });
}

int BigMenu::key_event(int code) {
  switch (code) {
    case key::Esc:
      return MENU_CLOSED;
    // An empty list has nothing to choose.
    case key::Enter:
      return exists(current()) ? current() : MENU_USED;
    case key::F1:
      return exists(current()) ? current() | MENU_HELP : MENU_USED;
    case key::Up:
      // Steps over items that cannot be chosen, scrolling once the bar is on the first row. At
      // item 1 it stops even if that one is not allowed.
      do {
        if (crow_ > 1)
          --crow_;
        else if (top_ > 0)
          --top_;
        else
          break;
      } while (!allowed_at(crow_));
      redraw_with_bar();
      return MENU_USED;
    case key::Down:
      do {
        if (current() >= total_)
          break;
        else if (crow_ < visible_)
          ++crow_;
        else
          ++top_;
      } while (!allowed_at(crow_));
      redraw_with_bar();
      return MENU_USED;
    case key::PgUp:
      // Elsewhere the bar keeps its row while the window moves; on the first page it goes to the
      // top row.
      if (top_ == 0)
        crow_ = 1;
      else
        top_ = std::max(top_ - visible_, 0);
      settle(1);
      disp_options();
      return MENU_USED;
    case key::PgDn:
      // 25 items in 10 rows go from top_ 0 to 10 to 15, and the next press puts the bar on the
      // last row.
      if (top_ < max_top()) {
        top_ = std::min(top_ + visible_, max_top());
      } else {
        // The last row, or the last item of a list shorter than the window.
        top_ = max_top();
        // Four items in 10 rows give row 4; an empty list gives row 1.
        crow_ = std::clamp(total_ - top_, 1, visible_);
      }
      settle(-1);
      disp_options();
      return MENU_USED;
    default:
      return MENU_NOT_USED;
  }
}

int BigMenu::mouse_event(const zEvent& ev, int buttons) {
  if (ev.code == platform::M_RIGHT_PRESS) return MENU_CLOSED;
  // Relative to the box, so row 0 and column 0 are its border.
  int r = ev.row - zScreenArea::row_, c = ev.col - col_;
  bool inside = r >= 0 && r < rows_ && c >= 0 && c < cols_;
  if (!inside) return ev.code == platform::M_LEFT_PRESS ? MENU_CLOSED : MENU_NOT_USED;
  if (r < 1 || r > visible_ || c < 1 || c > inner_width_) return MENU_NOT_USED;
  bool ok = allowed_at(r);
  if (ev.code == platform::M_LEFT_PRESS || (ev.code == platform::M_MOVE && (buttons & platform::BTN_LEFT))) {
    // Pressing or dragging over a row that cannot be chosen leaves the bar where it was.
    if (ok && r != crow_) {
      draw_bar(false);
      crow_ = r;
      draw_bar(true);
    }
    return MENU_USED;
  }
  if (ev.code == platform::M_LEFT_RELEASE) return ok ? current() : MENU_USED;
  return MENU_NOT_USED;
}
