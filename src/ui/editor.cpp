#include "ui/editor.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/keys.h"
#include "ui/toolkit/zevent.h"

// ------------------------------------------------------------ eStringEditor

int eStringEditor::command_source() {
  zEvent ev;
  for (;;) {
    // When the queue gives no more events the edit ends as with Esc, so this loop cannot run on
    // forever.
    if (!zEQ.get(ev)) return key::Esc;
    switch (ev.kind) {
      case platform::EV_KEY:
        return ev.code;
      case platform::EV_MOUSE:
        if (ev.code == platform::M_RIGHT_RELEASE) return key::Esc;
        break;
      case platform::EV_TIMER:
      case platform::EV_BREAK:
        return key::Esc;
      default:
        break;
    }
  }
}

int eStringEditor::edit(int row, int col, char* text, int show, int start, int key) {
  zEQ.hidemouse();
  platform::display().show_cursor(true);
  int r = zStringEditor::edit(row, col, text, show, start, key);
  platform::display().show_cursor(false);
  zEQ.showmouse();
  return r;
}

int eStringEditor::run(int row, int col, char* text, int key) {
  if (key) edit(row, col, text, 1, 0, key);
  return edit(row, col, text, 1, last_offset(), 0);
}

// ------------------------------------------------------------------ filters

namespace {

bool digit(int ch) { return ch >= '0' && ch <= '9'; }
// strchr also finds the NUL that ends set, so 0 must be ruled out first.
bool one_of(int ch, const char* set) { return ch && std::strchr(set, ch) != nullptr; }

// The buffer of a field: width + 1 characters.
std::vector<char> field(int width) { return std::vector<char>(static_cast<size_t>(width) + 1, '\0'); }

}  // namespace

int Freq_editor::filter(int ch, const char*, int) { return digit(ch) || one_of(ch, ". ") ? ch : 0; }
int Number_editor::filter(int ch, const char*, int) { return digit(ch) || one_of(ch, " -+") ? ch : 0; }
int Double_editor::filter(int ch, const char*, int) { return digit(ch) || one_of(ch, ". -+") ? ch : 0; }
int Pos_Double_editor::filter(int ch, const char*, int) { return digit(ch) || one_of(ch, ". ") ? ch : 0; }

int TagEditor::filter(int ch, const char*, int) {
  // Judged by the low seven bits but returned whole: 0xC1 passes because 0x41 does.
  int c7 = ch & 0x7F;
  return c7 >= 0x20 && c7 < 0x7F && !one_of(c7, "!#%&.;~") ? ch : 0;
}

int TagEditor::convertor(int key, const char*, int) {
  int ch = key & 0xFF;
  // Only the low byte, the character, is changed and the bits above it are kept: 0x1E61 becomes
  // 0x1E41.
  return ch >= 'a' && ch <= 'z' ? (key & ~0xFF) | (ch - 'a' + 'A') : key;
}

int CodeEditor::filter(int ch, const char*, int) { return digit(ch) || one_of(ch, "-#*ABCDabcd") ? ch : 0; }

// ------------------------------------------------------------------ editors

int Freq_editor::edit(int row, int col, double& value, int key) {
  auto buf = field(width());
  std::snprintf(buf.data(), buf.size(), "%-9.5f", value);
  int r = run(row, col, buf.data(), key);
  // Read back whatever key ended the edit, so the value takes the rounding of the text: 145.123456
  // becomes 145.12346. atof stops at the padding, and a blank field gives 0.
  value = std::atof(buf.data());
  return r;
}

int Number_editor::edit(int row, int col, int& value, int key) {
  auto buf = field(width());
  std::snprintf(buf.data(), buf.size(), "%-*d", width(), value);
  int r = run(row, col, buf.data(), key);
  value = std::atoi(buf.data());
  return r;
}

namespace {
// The two classes that share these steps differ only in filter(), which is virtual, so the base
// class is enough here.
int edit_double(eStringEditor& e, int row, int col, double& value, int decimals, int key) {
  auto buf = field(e.width());
  std::snprintf(buf.data(), buf.size(), "%-*.*f", e.width(), decimals, value);
  int r = e.run(row, col, buf.data(), key);
  value = std::atof(buf.data());
  return r;
}
}  // namespace

int Double_editor::edit(int row, int col, double& value, int decimals, int key) {
  return edit_double(*this, row, col, value, decimals, key);
}

int Pos_Double_editor::edit(int row, int col, double& value, int decimals, int key) {
  return edit_double(*this, row, col, value, decimals, key);
}

int TagEditor::edit(int row, int col, char* tag, int key) {
  auto buf = field(width());
  std::snprintf(buf.data(), buf.size(), "%-8s", tag);
  int r = run(row, col, buf.data(), key);
  // Esc leaves tag as it was; otherwise eight characters and the NUL fill its nine bytes.
  if (r != ESC) std::snprintf(tag, 9, "%-8s", buf.data());
  return r;
}

int CodeEditor::edit(int row, int col, char* code, int key) {
  const int w = width();
  auto buf = field(w);
  std::snprintf(buf.data(), buf.size(), "%-*s", w, code);
  int r = run(row, col, buf.data(), key);
  if (r == ESC) return r;
  // The code ends at the first space or dash after its first character.
  for (int i = 1; buf[0] && buf[i]; ++i)
    if (buf[i] == ' ' || buf[i] == '-') {
      buf[i] = '\0';
      break;
    }
  // The rest is filled with dashes: with width 5 the text "12 4 " ends after "12" and gives
  // "12---". A field of dashes only is cut to its first one and filled up again, so it comes back
  // unchanged.
  int len = static_cast<int>(std::strlen(buf.data()));
  std::memcpy(code, buf.data(), len);
  std::memset(code + len, '-', w - len);
  code[w] = '\0';
  return r;
}
