// The parameter page: a framed menu whose lines read label, spaces, value,
// with the highlighted line's comment on the message line. A page is its
// table of lines; one loop serves every page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objects/setting.h"
#include "ui/toolkit/zbitvec.h"

// Where a line's value stands on the screen, for an in-place editor, and the
// colour set whose value colour (byte 4) the editor uses.
struct LineContext {
  int item;
  int row, col;
  const unsigned char* atr;
};

// A line shows one setting of the page's section: its label, hot key,
// comment, help topic and value text come from the setting's row, and
// choosing the line edits the value as the row says (the next entry of a
// list, an in-place editor for a number, a decimal or a code), keeping it in
// its range. A PageLine names a line that does more or otherwise.
struct PageLine {
  const char* key;  // the setting's key in the page's section
  // What choosing the line does instead (a question first, a rule that
  // waits for the page to close); returns true when data_edited is to be set.
  bool (*choose)(const LineContext&) = nullptr;
  // The colour set of the line's in-place editor, when not menu1_atr.
  const unsigned char* edit_atr = nullptr;
  // The help topic on this page, where the setting shows on two pages and
  // this one has a topic of its own; none: the setting's.
  int help = 0;
  // Its line on this page, where that is not its place in the table (nor
  // the one its row names); none: that place.
  int line = 0;
};

struct PageSpec {
  int row, col;   // top-left frame corner
  int value_col;  // offset of the value text in an item line
  int line_len;   // item line length, terminator included
  const char* title;
  const char* section;  // the settings' section the lines are of
  // every_row: the page shows every setting of its section (of those on
  // several pages, those whose row names `page`), in the order of the table
  // but where a row or a line names its own line, and `lines` are only those
  // that do more or otherwise. Else `lines` are the page's lines, in order.
  std::span<const PageLine> lines = {};
  bool every_row = false;
  unsigned page = 0;
  // Lines the page keeps closed besides those the privilege and the
  // settings' rows close, chosen when the page opens; none: no others.
  zBitVec16 (*allowed)() = nullptr;
  bool shadow = false;
  bool timer_closes = false;  // a timer or Ctrl-Break event leaves the page too
  bool hot_keys = true;       // false: the menu gets no hot-key table
  bool comments = true;       // false: the menu gets no comment area
  int help_topic = 0;         // nonzero: F1 on every line opens this one topic, not the settings' own
  // What Space on a line does (none: nothing); returns true when
  // data_edited is to be set.
  bool (*space)(const LineContext&) = nullptr;
};

constexpr int PAGE_MAX_LINES = 16;

// The allowed set of the first n lines of a page.
constexpr zBitVec16 all_lines(int n) { return zBitVec16(static_cast<std::uint16_t>((1u << n) - 1)); }
constexpr int PAGE_LINE_MAX = 80;

class Page {
 public:
  explicit Page(const PageSpec& spec);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // Writes the value text of item (from 1) into its item line; numbers
  // outside the page do nothing.
  void gen(int item);
  void gen_all();
  const char* line(int item) const;
  int count() const { return count_; }
  // The setting of item (from 1).
  SettingRef setting(int item) const;
  const PageSpec& spec() const { return spec_; }
  // The help topic F1 opens on item (from 1): the page's one topic, or the
  // setting's.
  int help_topic(int item) const;

  // Every page that exists now, in the order they were made (the help text
  // has a topic for each of their lines).
  static const std::vector<const Page*>& all();

  // The page loop; returns when the user leaves the page, true when a line's
  // action changed data (the caller marks the data edited).
  [[nodiscard]] bool run();

 private:
  bool choose(int item);
  LineContext context(int item) const;
  const PageSpec& spec_;
  int count_;
  const SettingTable* table_ = nullptr;
  const Setting* rows_[PAGE_MAX_LINES] = {};
  const PageLine* lines_[PAGE_MAX_LINES] = {};
  zBitVec16 allowed() const;
  char items_[PAGE_MAX_LINES][PAGE_LINE_MAX + 1] = {};
  const char* texts_[PAGE_MAX_LINES] = {};
  const char* comments_[PAGE_MAX_LINES] = {};
  std::uint16_t hot_[PAGE_MAX_LINES] = {};
};

// In-place editors over a line's value: the value colour is set first.
// They give the editor's result (0 Esc, 1 Enter, 2 Up, 3 Down).
int edit_number(const LineContext& at, int width, int& value);
int edit_double(const LineContext& at, int width, int decimals, double& value);
int edit_pos_double(const LineContext& at, int width, int decimals, double& value);
// A code of width digit characters (code holds width + 1 bytes).
int edit_code(const LineContext& at, int width, char* code);

// Keeps value within lo to hi.
template <class T>
T clamp_to(T value, T lo, T hi) {
  return value < lo ? lo : value > hi ? hi : value;
}
