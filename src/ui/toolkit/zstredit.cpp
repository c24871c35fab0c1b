#include "ui/toolkit/zstredit.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"

zStringEditor::zStringEditor(int width, bool insert_mode)
    : width_(width > 0 ? width : 1), insert_(insert_mode) {}

int zStringEditor::command_source() {
  zEvent ev;
  for (;;) {
    if (!zEQ.get(ev)) return key::Esc;
    if (ev.kind == platform::EV_KEY) return ev.code;
  }
}

int zStringEditor::filter(int ch, const char*, int) { return ch >= 0x20 && ch < 0x7F ? ch : 0; }

int zStringEditor::convertor(int key, const char*, int) { return key; }

void zStringEditor::beep() { platform::terminal().beep(1200, 100); }

namespace {

bool is_word_start(const std::string& t, int p) {
  return p > 0 && p < static_cast<int>(t.size()) && t[p - 1] == ' ' && t[p] != ' ';
}

}  // namespace

void zStringEditor::show_text(int row, int col, const std::string& t, int pos) {
  unsigned char a = scr::getattr();
  for (int i = 0; i < width_; ++i)
    platform::display().put(row, col + i,
                            i < static_cast<int>(t.size()) ? static_cast<unsigned char>(t[i]) : ' ', a);
  platform::display().set_cursor(row, col + pos);
}

// Applies one key to the text; returns a result when the key ends editing,
// else -1.
int zStringEditor::apply(int key, std::string& t, int& pos) {
  const int len = static_cast<int>(t.size());
  switch (key) {
    case key::Enter: return ENTER;
    case key::Up: return UP;
    case key::Down: return DOWN;
    case key::Esc: return ESC;
    case key::Backspace:
    case 8:
      if (pos > 0) {
        --pos;
        if (insert_)
          t.erase(pos, 1);
        else
          t[pos] = ' ';
      }
      return -1;
    case key::Del:
      if (insert_) {
        if (pos < len) t.erase(pos, 1);
        return -1;
      }
      return type(' ', t, pos);
    case key::Ins:
      insert_ = !insert_;
      return -1;
    case key::Left:
      if (pos > 0)
        --pos;
      else
        beep();
      return -1;
    case key::Right:
      if (pos < len)
        ++pos;
      else
        beep();
      return -1;
    case key::CtrlLeft:
      if (pos == 0) {
        beep();
        return -1;
      }
      do --pos;
      while (pos > 0 && !is_word_start(t, pos));
      return -1;
    case key::CtrlRight:
      if (pos >= len) {
        beep();
        return -1;
      }
      do ++pos;
      while (pos < len && !is_word_start(t, pos));
      return -1;
    case key::Home: pos = 0; return -1;
    case key::End: pos = len; return -1;
    case key::CtrlHome:
      t.erase(0, pos);
      pos = 0;
      return -1;
    case key::CtrlEnd:
      t.erase(pos);
      return -1;
    default:
      return type(key & 0xFF, t, pos);
  }
}

int zStringEditor::type(int ch, std::string& t, int& pos) {
  int c = ch ? filter(ch, t.c_str(), pos) : 0;
  if (!c) {
    beep();
    return -1;
  }
  const int len = static_cast<int>(t.size());
  if (insert_ || pos >= len) {
    if (len >= width_) {
      beep();
      return -1;
    }
    t.insert(t.begin() + pos, static_cast<char>(c));
  } else {
    t[pos] = static_cast<char>(c);
  }
  ++pos;
  return -1;
}

int zStringEditor::edit(int row, int col, char* text, int show, int start, int key) {
  std::string t(text, strnlen(text, width_));
  const std::string original = t;
  int pos = std::clamp(start, 0, static_cast<int>(t.size()));
  if (show) show_text(row, col, t, pos);
  platform::display().set_cursor(row, col + pos);
  int result = -1;
  if (key) {
    result = apply(convertor(key, t.c_str(), pos), t, pos);
  } else {
    while (result < 0) {
      result = apply(convertor(command_source(), t.c_str(), pos), t, pos);
      if (result < 0) show_text(row, col, t, pos);
    }
  }
  if (result == ESC) {
    t = original;
    pos = std::min(pos, static_cast<int>(t.size()));
  } else if (result > 0) {
    t.erase(t.find_last_not_of(' ') + 1);
    pos = std::min(pos, static_cast<int>(t.size()));
  }
  std::memcpy(text, t.c_str(), t.size() + 1);
  show_text(row, col, t, pos);
  offset_ = pos;
  return result < 0 ? KEY_DONE : result;
}
