/*
 * Edits one line of text in place on the screen, a key at a time. edit() copies the caller's
 * buffer into a string, then each key passes through convertor() and the private apply() to
 * zLineText::apply(), which changes the text, the cursor and the insert mode and tells whether the
 * key ends the edit. The zLineText lives for one key only, so its state is copied back after each;
 * a toggled insert mode thus carries over to the next edit().
 */
#include "ui/toolkit/zstredit.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"

zStringEditor::zStringEditor(int width, bool insert_mode) : width_(width > 0 ? width : 1), insert_(insert_mode) {}

// Events other than keys are dropped. When the queue yields nothing more, Esc is returned, so that
// edit() ends with the original text instead of looping.
int zStringEditor::command_source() {
  zEvent ev;
  for (;;) {
    if (!zEQ.get(ev)) return key::Esc;
    if (ev.kind == platform::EV_KEY) return ev.code;
  }
}

namespace {

// Letters, digits, punctuation and the space.
int printable(int ch) { return ch >= 0x20 && ch < 0x7F ? ch : 0; }

}  // namespace

int zStringEditor::filter(int ch, const char*, int) { return printable(ch); }

int zStringEditor::convertor(int key, const char*, int) { return key; }

void zline_beep() { platform::terminal().beep(1200, 100); }

void zStringEditor::beep() { zline_beep(); }

namespace {

bool is_word_start(const std::string& t, int p) {
  return p > 0 && p < static_cast<int>(t.size()) && t[p - 1] == ' ' && t[p] != ' ';
}

}  // namespace

// All width_ cells are drawn, with blanks after the text, so that deleted characters vanish. With
// a full text the cursor may stand one cell past the field.
void zStringEditor::show_text(int row, int col, const std::string& t, int pos) {
  unsigned char a = scr::getattr();
  for (int i = 0; i < width_; ++i)
    platform::display().put(row, col + i, i < static_cast<int>(t.size()) ? static_cast<unsigned char>(t[i]) : ' ', a);
  platform::display().set_cursor(row, col + pos);
}

bool zLineText::apply(int key, const zLineKeys& keys, const Filter& filter, const std::function<void()>& beep_fn) {
  const auto beep = [&] { beep_fn ? beep_fn() : zline_beep(); };
  // pos is a public field; the clamp keeps the indexing and erasing below within the text.
  pos = std::clamp(pos, lowest, len());
  switch (key) {
    case key::Enter:
    case key::Up:
    case key::Down:
    case key::Esc:
      return keys.ends;
    case key::Backspace:
    case 8:
      if (pos > lowest) {
        --pos;
        if (insert || !keys.overwrite_blanks)
          text.erase(pos, 1);
        else
          text[pos] = ' ';
      }
      return false;
    case key::Del:
      if (insert || !keys.overwrite_blanks) {
        if (pos < len()) text.erase(pos, 1);
      } else {
        // Overwriting with a blank goes through the filter and moves the cursor on. At the end of
        // the text it appends a blank, or beeps when the line is full.
        type(' ', filter, beep_fn);
      }
      return false;
    case key::Ins:
      insert = !insert;
      return false;
    case key::Left:
      if (pos > lowest)
        --pos;
      else if (keys.edge_beeps)
        beep();
      return false;
    case key::Right:
      if (pos < len())
        ++pos;
      else if (keys.edge_beeps)
        beep();
      return false;
    case key::CtrlLeft:
      if (!keys.word_moves) {
        pos = lowest;
      } else if (pos <= lowest) {
        beep();
      } else {
        // The step comes before the test, so a cursor already on a word start leaves it: in "ab cd
        // ef" it goes from 6 to 3.
        do --pos;
        while (pos > lowest && !is_word_start(text, pos));
      }
      return false;
    case key::CtrlRight:
      if (!keys.word_moves) {
        pos = len();
      } else if (pos >= len()) {
        beep();
      } else {
        do ++pos;
        while (pos < len() && !is_word_start(text, pos));
      }
      return false;
    case key::Home:
      pos = lowest;
      return false;
    case key::End:
      pos = len();
      return false;
    case key::CtrlHome:
      if (keys.cuts) {
        text.erase(lowest, pos - lowest);
        pos = lowest;
      }
      return false;
    case key::CtrlEnd:
      if (keys.cuts) text.erase(pos);
      return false;
    default:
      // Only the low byte is taken as a character; when it is zero, type() beeps without asking
      // the filter.
      type(key & 0xFF, filter, beep_fn);
      return false;
  }
}

void zLineText::type(int ch, const Filter& filter, const std::function<void()>& beep_fn) {
  const auto beep = [&] { beep_fn ? beep_fn() : zline_beep(); };
  const int c = !ch ? 0 : filter ? filter(ch, text, pos) : printable(ch);
  if (!c) {
    beep();
    return;
  }
  // At the end there is nothing to overwrite, so the text grows in both modes and the limit
  // applies; overwriting inside a full line still works.
  if (insert || pos >= len()) {
    if (len() >= max) {
      beep();
      return;
    }
    text.insert(text.begin() + pos, static_cast<char>(c));
  } else {
    text[pos] = static_cast<char>(c);
  }
  ++pos;
}

// Applies one key to the text; returns a result when the key ends editing,
// else -1.
int zStringEditor::apply(int key, std::string& t, int& pos) {
  zLineText line{std::move(t), pos, width_, insert_};
  const bool ends = line.apply(
      key, zLineKeys{}, [this](int ch, const std::string& text, int at) { return filter(ch, text.c_str(), at); },
      [this] { beep(); });
  t = std::move(line.text);
  pos = line.pos;
  insert_ = line.insert;
  if (!ends) return -1;
  switch (key) {
    case key::Enter:
      return ENTER;
    case key::Up:
      return UP;
    case key::Down:
      return DOWN;
    default:
      return ESC;
  }
}

int zStringEditor::edit(int row, int col, char* text, int show, int start, int key) {
  // Cutting at width_ keeps the copy back at the end within a buffer of width_ + 1. When keys are
  // passed in singly, the original is the text before this key, so Esc does not undo earlier
  // calls.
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
    // For a text of blanks only, npos + 1 wraps to 0 and everything goes. A single key that does
    // not end the edit skips this, so a blank just typed survives until the next call.
    t.erase(t.find_last_not_of(' ') + 1);
    pos = std::min(pos, static_cast<int>(t.size()));
  }
  std::memcpy(text, t.c_str(), t.size() + 1);
  show_text(row, col, t, pos);
  offset_ = pos;
  return result < 0 ? KEY_DONE : result;
}
