/*
 * Paints a button's label at construction and afterwards answers whether an event presses it;
 * acting on the press is left to the caller.
 */
#include "ui/toolkit/zbutton.h"

#include "platform/display.h"

zButton::zButton(int row, int col, const char* label, unsigned char attr, int key)
    : row_(row), col_(col), label_(label ? label : ""), key_(key) {
  draw(attr);
}

void zButton::draw(unsigned char attr) {
  for (int i = 0; i < width(); ++i)
    platform::display().put(row_, col_ + i, static_cast<unsigned char>(label_[i]), attr);
}

bool zButton::hit(int row, int col) const { return row == row_ && col >= col_ && col < col_ + width(); }

bool zButton::process_event(const zEvent& ev) const {
  // Key 0 means no key, so a key event with code 0 presses nothing.
  if (ev.kind == platform::EV_KEY) return key_ != 0 && ev.code == key_;
  return ev.kind == platform::EV_MOUSE && ev.code == platform::M_LEFT_PRESS && hit(ev.row, ev.col);
}
