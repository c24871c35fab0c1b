#include "ui/page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "objects/setting.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/editor.h"
#include "ui/help_request.h"
#include "ui/menu.h"
#include "ui/waits.h"

namespace {
std::vector<const Page*>& pages() {
  static std::vector<const Page*> list;
  return list;
}
}  // namespace

const std::vector<const Page*>& Page::all() { return pages(); }

namespace {

constexpr PageLine plain_line = {""};

const SettingTable* table_of(const char* section) {
  for (const SettingTable* t : setting_tables())
    if (std::strcmp(t->section, section) == 0) return t;
  return nullptr;
}

}  // namespace

Page::Page(const PageSpec& spec) : spec_(spec), count_(0) {
  table_ = table_of(spec.section);
  if (spec.every_row && table_) {
    for (const PageLine& l : spec.lines) (void)::setting(spec.section, l.key);  // a line of another section: a fault
    // The rows in the table's order, then each one that names its line put there.
    std::vector<std::pair<const Setting*, const PageLine*>> placed, named;
    for (const Setting& r : table_->rows) {
      if (spec.page && !(r.pages & spec.page)) continue;
      const PageLine* hook = &plain_line;
      for (const PageLine& l : spec.lines)
        if (std::strcmp(l.key, r.key) == 0) hook = &l;
      (hook->line || r.page_line ? named : placed).emplace_back(&r, hook);
    }
    auto line_of = [](const auto& e) { return e.second->line ? e.second->line : e.first->page_line; };
    std::stable_sort(named.begin(), named.end(), [&](const auto& x, const auto& y) { return line_of(x) < line_of(y); });
    for (const auto& e : named)
      placed.insert(placed.begin() + std::clamp<std::ptrdiff_t>(line_of(e) - 1, 0, std::ssize(placed)), e);
    for (const auto& [row, hook] : placed) {
      if (count_ == PAGE_MAX_LINES) break;
      rows_[count_] = row;
      lines_[count_] = hook;
      ++count_;
    }
  } else {
    count_ = std::min<int>(static_cast<int>(spec.lines.size()), PAGE_MAX_LINES);
    for (int i = 0; i < count_; ++i) {
      const SettingRef s = ::setting(spec.section, spec.lines[i].key);
      table_ = &s.table();
      rows_[i] = &s.row();
      lines_[i] = &spec.lines[i];
    }
  }
  for (int i = 0; i < count_; ++i) {
    texts_[i] = items_[i];
    comments_[i] = rows_[i]->comment;
    hot_[i] = rows_[i]->hot.letter ? hotkey(rows_[i]->hot.letter, rows_[i]->hot.pos) : 0;
  }
  pages().push_back(this);
}

SettingRef Page::setting(int item) const { return SettingRef(*table_, *rows_[item - 1]); }

Page::~Page() { std::erase(pages(), this); }

const char* Page::line(int item) const { return item >= 1 && item <= count_ ? items_[item - 1] : ""; }

void Page::gen(int item) {
  if (item < 1 || item > count_) return;
  const int len = std::min(spec_.line_len, PAGE_LINE_MAX + 1);
  char* buf = items_[item - 1];
  // The label padded with spaces up to the value column, then the value,
  // which ends the line; the line length bounds it.
  std::snprintf(buf, len, "%-*s", spec_.value_col, rows_[item - 1]->label);
  const std::string value = setting(item).page_text();
  if (spec_.value_col < len - 1) std::snprintf(buf + spec_.value_col, len - spec_.value_col, "%s", value.c_str());
}

void Page::gen_all() {
  for (int i = 1; i <= count_; ++i) gen(i);
}

LineContext Page::context(int item) const {
  const unsigned char* atr = lines_[item - 1]->edit_atr;
  return {item, spec_.row + item, spec_.col + 2 + spec_.value_col, atr ? atr : menu1_atr};
}

namespace {

// The setting's own editing on its line; true when data_edited is to be set.
bool edit_setting(const SettingRef& s, const LineContext& at) {
  const Setting& r = s.row();
  switch (r.kind) {
    case Kind::LIST:
      s.store(s.next_index());
      return true;
    case Kind::NUMBER: {
      int v = s.index() * r.scale;
      edit_number(at, r.width, v);
      if (v < r.lo || v > s.high()) {
        if (r.page_policy == PagePolicy::KEEP) return false;
        v = clamp_to(v, r.lo, s.high());
      }
      s.store(v / r.scale);
      return true;
    }
    case Kind::DECIMAL: {
      double v = s.shown_real();
      const int ended =
          r.dlo < 0 ? edit_double(at, r.width, r.decimals, v) : edit_pos_double(at, r.width, r.decimals, v);
      if (ended == 0 && r.esc_keeps) return false;
      const double kept = clamp_to(v, r.dlo, s.real_high());
      if (kept != v && r.recut) chirp();
      s.store_real(kept);
      return true;
    }
    case Kind::DIGITS:
      edit_code(at, r.code_max, r.code);
      return true;
    case Kind::CUSTOM:
      break;
  }
  return false;
}

// A value whose range follows other settings of the page is cut into it
// again after any change, with the error beep.
void recut(const SettingRef& s) {
  if (!s.row().recut || s.row().kind != Kind::DECIMAL) return;
  const double v = s.real(), kept = clamp_to(v, s.row().dlo, s.real_high());
  if (kept == v) return;
  chirp();
  s.store_real(kept);
}

}  // namespace

bool Page::choose(int item) {
  const PageLine& l = *lines_[item - 1];
  const bool edited = l.choose ? l.choose(context(item)) : edit_setting(setting(item), context(item));
  for (int i = 1; i <= count_; ++i) recut(setting(i));
  return edited;
}

// A line can be chosen when the page edits its setting, the setting is the
// radio's now and the privilege may change it.
zBitVec16 Page::allowed() const {
  std::uint16_t bits = 0;
  for (int i = 1; i <= count_; ++i) {
    const SettingRef s = setting(i);
    const Setting& r = s.row();
    bool open = (r.page_edits || lines_[i - 1]->choose) && s.present();
    if (privilege != 1) open = open && r.who == Who::DEALER && (!r.dealer_may || r.dealer_may());
    if (open) bits = static_cast<std::uint16_t>(bits | 1u << (i - 1));
  }
  if (spec_.allowed) bits &= spec_.allowed().bits();
  return zBitVec16(bits);
}

int Page::help_topic(int item) const {
  if (spec_.help_topic) return spec_.help_topic;
  if (item < 1 || item > count_) return 0;
  return lines_[item - 1]->help ? lines_[item - 1]->help : rows_[item - 1]->help;
}

bool Page::run() {
  bool edited = false;
  zScreenArea comment(msg_spec, true);
  gen_all();
  const zMenuData data{static_cast<std::int16_t>(count_), texts_, comments_, spec_.hot_keys ? hot_ : nullptr};
  zMenu menu(spec_.row, spec_.col, menu1_atr, allowed(), data, spec_.comments ? &comment : nullptr, nullptr,
             spec_.shadow);
  menu.title(spec_.title);
  for (;;) {
    const int code = menu.select(0);
    if (code == MENU_CLOSED || (code == MENU_TIMER && spec_.timer_closes)) break;
    if (code <= 0) continue;
    if (code & MENU_HELP) {
      show_help(help_topic(code & 0x7F));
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
