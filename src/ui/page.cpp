#include "ui/page.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ui/colors.h"
#include "ui/editor.h"
#include "ui/help_request.h"
#include "ui/menu.h"

namespace {
std::vector<const Page*>& pages() {
  static std::vector<const Page*> list;
  return list;
}
}  // namespace

const std::vector<const Page*>& Page::all() { return pages(); }

Page::Page(const PageSpec& spec)
    : spec_(spec), count_(std::min<int>(static_cast<int>(spec.lines.size()), PAGE_MAX_LINES)) {
  for (int i = 0; i < count_; ++i) {
    texts_[i] = items_[i];
    comments_[i] = spec.lines[i].comment;
    hot_[i] = spec.lines[i].hot;
  }
  pages().push_back(this);
}

Page::~Page() { std::erase(pages(), this); }

const char* Page::line(int item) const { return item >= 1 && item <= count_ ? items_[item - 1] : ""; }

void Page::gen(int item) {
  if (item < 1 || item > count_) return;
  const PageLine& l = spec_.lines[item - 1];
  const int len = std::min(spec_.line_len, PAGE_LINE_MAX + 1);
  char* buf = items_[item - 1];
  // The label padded with spaces up to the value column, then the value,
  // which ends the line; the line length bounds it.
  std::snprintf(buf, len, "%-*s", spec_.value_col, l.label);
  std::string value;
  if (l.show)
    value = l.show();
  else if (l.field)
    value = l.list.text(*l.field) + l.suffix;
  if (spec_.value_col < len - 1) std::snprintf(buf + spec_.value_col, len - spec_.value_col, "%s", value.c_str());
}

void Page::gen_all() {
  for (int i = 1; i <= count_; ++i) gen(i);
}

LineContext Page::context(int item) const {
  const unsigned char* atr = spec_.lines[item - 1].edit_atr;
  return {item, spec_.row + item, spec_.col + 2 + spec_.value_col, atr ? atr : menu1_atr};
}

bool Page::choose(int item) {
  const PageLine& l = spec_.lines[item - 1];
  if (l.choose) return l.choose(context(item));
  if (!l.field) return false;
  *l.field = static_cast<std::int16_t>(l.list.next(*l.field));
  return true;
}

bool Page::run() {
  bool edited = false;
  zScreenArea comment(msg_spec, true);
  gen_all();
  const zMenuData data{static_cast<std::int16_t>(count_), texts_, comments_, spec_.hot_keys ? hot_ : nullptr};
  const zBitVec16 allowed = spec_.allowed ? spec_.allowed() : all_lines(count_);
  zMenu menu(spec_.row, spec_.col, menu1_atr, allowed, data, spec_.comments ? &comment : nullptr, nullptr,
             spec_.shadow);
  menu.title(spec_.title);
  for (;;) {
    const int code = menu.select(0);
    if (code == MENU_CLOSED || (code == MENU_TIMER && spec_.timer_closes)) break;
    if (code <= 0) continue;
    if (code & MENU_HELP) {
      show_help(spec_.help_topic ? spec_.help_topic : spec_.help_base + (code & 0x7F));
      continue;
    }
    if (code > MENU_SPACE && code <= MENU_SPACE + count_) {
      // Space on a line: no action unless the page gives one.
      if (!spec_.space) continue;
      if (spec_.space(context(code - MENU_SPACE))) edited = true;
    } else if (code > count_) {
      continue;
    } else if (choose(code)) {
      edited = true;
    }
    // An action may change more than its own line (the band change resets
    // the whole hardware page); the lines are cheap to regenerate.
    gen_all();
    menu.refresh();
  }
  return edited;
}

int edit_number(const LineContext& at, int width, int& value) {
  scr::setattr(at.atr[4]);
  Number_editor ed(width);
  return ed.edit(at.row, at.col, value);
}

bool edit_clamped(const LineContext& at, int width, std::int16_t& field, int lo, int hi) {
  int v = field;
  edit_number(at, width, v);
  field = static_cast<std::int16_t>(clamp_to(v, lo, hi));
  return true;
}

int edit_double(const LineContext& at, int width, int decimals, double& value) {
  scr::setattr(at.atr[4]);
  Double_editor ed(width);
  return ed.edit(at.row, at.col, value, decimals);
}

int edit_pos_double(const LineContext& at, int width, int decimals, double& value) {
  scr::setattr(at.atr[4]);
  Pos_Double_editor ed(width);
  return ed.edit(at.row, at.col, value, decimals);
}

int edit_code(const LineContext& at, int width, char* code) {
  scr::setattr(at.atr[4]);
  CodeEditor ed(width);
  return ed.edit(at.row, at.col, code);
}

std::string format_value(const char* fmt, ...) {
  char buf[PAGE_LINE_MAX + 1];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}
