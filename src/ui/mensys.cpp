#include "ui/mensys.h"

#include <cstring>

#include "platform/keys.h"

namespace {
// Opens the first pull-down like F10.
constexpr int kAltPressed = 0x3800;
}  // namespace

zMenuSystem::zMenuSystem(const zMenSysSpec& spec, zScreenArea* comment)
    : zScreenArea(0, 0, 1, platform::Display::COLS, spec.atr, false, false), spec_(spec), comment_(comment) {
  labels_ = spec_.bar ? std::min<int>(spec_.bar->count, MENU_BAR_MAX) : 0;
  for (int i = 0; i < labels_; ++i) allowed_[i] = spec_.allowed ? spec_.allowed[i] : zBitVec16();
  for (int i = 0; i < labels_; ++i) {
    int len = static_cast<int>(std::strlen(label(i)));
    label_col_[i] = i == 0 ? 0 : label_col_[i - 1] + label_width_[i - 1];
    label_width_[i] = len + 1;
  }
  repaint();
}

zMenuSystem::~zMenuSystem() { pulldown_.reset(); }

const char* zMenuSystem::label(int i) const {
  const char* t = spec_.bar->texts ? spec_.bar->texts[i] : nullptr;
  return t ? t : "";
}

void zMenuSystem::repaint() {
  normal();
  rowcol(0, 0);
  cleareol();
  for (int i = 0; i < labels_; ++i) {
    rowcol(0, label_col_[i]);
    puts(label(i));
    modify(i, open() && i == active_);
  }
}

void zMenuSystem::modify(int index, bool highlighted) {
  if (index < 0 || index >= labels_) return;
  rowcol(0, label_col_[index]);
  if (highlighted) {
    chat(label_width_[index], atr_[2]);
    return;
  }
  chat(label_width_[index], atr_[1]);
  const std::uint16_t* hot = spec_.bar->hot;
  if (hot && (hot[index] & 0xFF)) {
    // The high byte of a hot entry counts from the label's second character: 0x0246 on a label at
    // column 10 colours column 13.
    rowcol(0, label_col_[index] + (hot[index] >> 8) + 1);
    chat(1, atr_[4]);
  }
}

void zMenuSystem::set_allowed(int menu, const zBitVec16& set) {
  // menu counts from 0 here, unlike in a command. The set is kept because each opening builds a
  // new zMenu from it.
  if (menu >= 0 && menu < 6) allowed_[menu] = set;
  if (pulldown_ && menu == active_) {
    pulldown_->set_allowed(set);
    pulldown_->refresh();
  }
}

void zMenuSystem::open_label(int index) {
  if (index < 0 || index >= labels_ || !spec_.menus || !spec_.menus[index]) return;
  close_pulldown();
  modify(active_, false);
  active_ = index;
  modify(active_, true);
  pulldown_ = std::make_unique<zMenu>(1, label_col_[index], spec_.atr, allowed_[index], *spec_.menus[index], comment_,
                                      nullptr, true);
}

void zMenuSystem::close_pulldown() {
  if (!pulldown_) return;
  pulldown_.reset();
  modify(active_, false);
}

int zMenuSystem::bar_event(const zEvent& ev, int buttons) {
  if (ev.kind == platform::EV_TIMER || ev.kind == platform::EV_BREAK) {
    close_pulldown();
    modify(active_, false);
    return MENU_TIMER;
  }
  if (ev.kind == platform::EV_KEY) {
    if (ev.code == key::F10 || ev.code == kAltPressed) {
      open_label(0);
      return MENU_USED;
    }
    for (int i = 0; i < labels_; ++i)
      if (spec_.initkeys && ev.code == spec_.initkeys[i]) {
        open_label(i);
        return MENU_USED;
      }
    if ((ev.code == key::Left || ev.code == key::Right) && labels_ > 0) {
      if (!open()) return MENU_NOT_USED;
      int next = (active_ + (ev.code == key::Left ? labels_ - 1 : 1)) % labels_;
      close_pulldown();
      open_label(next);
      return MENU_USED;
    }
    return MENU_NOT_USED;
  }
  if (ev.kind != platform::EV_MOUSE) return MENU_NOT_USED;
  if (ev.code == platform::M_RIGHT_PRESS) {
    if (!open()) return MENU_NOT_USED;
    close_pulldown();
    return MENU_CLOSED;
  }
  if (ev.row != 0) return MENU_NOT_USED;
  if (ev.code == platform::M_LEFT_PRESS || (ev.code == platform::M_MOVE && (buttons & platform::BTN_LEFT))) {
    for (int i = 0; i < labels_; ++i)
      if (ev.col >= label_col_[i] && ev.col < label_col_[i] + label_width_[i]) {
        if (!(open() && active_ == i)) open_label(i);
        break;
      }
  }
  return MENU_USED;
}

int zMenuSystem::process_event(zEvent& ev, int& buttons) {
  zEvent e = ev;
  int b = buttons;
  for (;;) {
    int r = bar_event(e, b);
    if (r == MENU_CLOSED || r == MENU_TIMER) {
      ev = e;
      buttons = b;
      return r;
    }
    if (r == MENU_NOT_USED) {
      if (!open()) {
        ev = e;
        buttons = b;
        return MENU_NOT_USED;
      }
      int m = pulldown_->process_event(e, b);
      if (m > 0) {
        // Closing leaves active_ as it is, so the command can still be made from it: item 3 under
        // the second label is 2 * 256 + 3 = 515.
        close_pulldown();
        return (active_ + 1) * 256 + m;
      }
      if (m == MENU_CLOSED || m == MENU_TIMER) {
        close_pulldown();
        ev = e;
        buttons = b;
        return m;
      }
    }
    // The menu system keeps control while a pull-down is open, or after it
    // used an event on the bar row.
    b = zEQ.buttons();
    if (!zEQ.get(e)) {
      close_pulldown();
      ev = zEvent{};
      return MENU_CLOSED;
    }
  }
}
