// The scrolling list on the cell buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/scripted.h"
#include "ui/bmenu.h"

namespace {

unsigned char t_menu3_atr[6] = {0x01, 0x1F, 0x4E, 0x19, 0x1E, 0};
// With 102 items in 12 rows the largest top is 90, the clamp behind many of the expected values
// below.
constexpr int kRow = 5, kCol = 10, kV = 12, kN = 102;

class BigList : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (int i = 1; i <= kN; ++i) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "Item %3d", i);
      lines.emplace_back(buf);
    }
    // Pointers are taken only once all the strings are in place: growing the vector moves its
    // strings, and short ones carry their text inside the object, so earlier pointers would
    // dangle. For the same reason lines must not change afterwards.
    for (auto& l : lines) ptrs.push_back(l.c_str());
    data = {kN, ptrs.data(), nullptr, nullptr};
    // Bits are numbered like the items, from 1. A set bit makes the item selectable.
    for (int i = 1; i <= kN; ++i) all.set(i);
  }
  // Item number shown on window row r (1..V), read from the screen.
  int shown(int r) { return std::stoi(text(kRow + r, kCol + 7, 3)); }
  int bar_col() { return kCol + 8 + 3; }  // inner width 10: the right frame edge
  // top counts the items above the window and row starts at 1, so the item under the bar is top +
  // row. Needs a list that fills all kV rows, because stoi throws on a blank row.
  void expect_window(BigMenu& m, int top, int row) {
    EXPECT_EQ(m.top(), top);
    EXPECT_EQ(m.cursor_row(), row);
    EXPECT_EQ(shown(1), top + 1);
    EXPECT_EQ(shown(kV), top + kV);
    EXPECT_EQ(attr(kRow + row, kCol + 1), t_menu3_atr[2]) << "cursor bar";
  }
  std::vector<std::string> lines;
  std::vector<const char*> ptrs;
  zMenuData data{};
  zBitVecX all{kN};
};

TEST_F(BigList, SelectBringsTheItemIntoViewUnderTheCursor) {
  BigMenu m(kRow, kCol, kV, t_menu3_atr, all, data);
  EXPECT_EQ(d().at(kRow, kCol).ch, 0xDA);
  EXPECT_EQ(text(kRow + 1, kCol + 1, 10), " Item   1 ");
  struct Case {
    int start, top, row;
  };
  // An item out of view lands on row 7, with top held to 0..90: 40 gives top 33, while 100 would
  // give 93 and is cut to 90, leaving row 10.
  for (Case c : {Case{40, 33, 7}, Case{3, 0, 3}, Case{100, 90, 10}, Case{1, 0, 1}, Case{102, 90, 12}}) {
    // Input is queued before select, which consumes it; the Esc is what ends the call.
    term.key(key::Esc);
    EXPECT_EQ(m.select(c.start), MENU_CLOSED);
    expect_window(m, c.top, c.row);
  }
  term.key(key::Enter);
  EXPECT_EQ(m.select(102), 102);
  // The scroll bar replaces the right frame edge between the corners.
  EXPECT_EQ(d().at(kRow + 1, bar_col()).ch, 0x18);
  EXPECT_EQ(d().at(kRow + kV, bar_col()).ch, 0x19);
  // Rows 1 and kV of the bar hold the arrows, so the track ends at kV - 1.
  EXPECT_EQ(d().at(kRow + kV - 1, bar_col()).ch, 0xDB) << "thumb at the end";
  EXPECT_EQ(d().at(kRow + kV + 1, bar_col()).ch, 0xD9);
}

TEST_F(BigList, LineAndPageMoves) {
  using namespace key;
  struct Step {
    int start;
    std::vector<int> keys;
    int top, row;
    const char* note;
  };
  // A start of 0 goes on from where the previous step stopped, so the order of the steps matters.
  // PgDn from top 1, row 11 gives top 13, row 11; two PgUp then lead through top 1 to 0.
  const Step steps[] = {
      {1, {Down, Down, Down, Down, Down, Down, Down, Down, Down, Down, Down}, 0, 12, "to the last row"},
      {0, {Down}, 1, 12, "Down on the last row scrolls by one"},
      {0, {Up}, 1, 11, ""},
      {0, {PgDn}, 13, 11, "PgDn keeps the row"},
      {0, {PgUp, PgUp}, 0, 11, "PgUp stops at the top"},
      {0, {PgUp}, 0, 1, "PgUp on the first page: first row"},
      {0, {Up}, 0, 1, "Up on item 1 does nothing"},
      {95, {PgDn}, 90, 7, "PgDn stops at the end"},
      {0, {PgDn}, 90, 12, "PgDn on the last page: last row"},
      {0, {Down, Space}, 90, 12, "Down on item N does nothing; Space is not used"},
  };
  BigMenu m(kRow, kCol, kV, t_menu3_atr, all, data);
  for (const Step& st : steps) {
    SCOPED_TRACE(st.note);
    for (int k : st.keys) term.key(k);
    term.key(Esc);
    EXPECT_EQ(m.select(st.start), MENU_CLOSED);
    expect_window(m, st.top, st.row);
  }
}

TEST_F(BigList, HelpRequestKeepsTheListWhereItWas) {
  BigMenu m(kRow, kCol, kV, t_menu3_atr, all, data);
  term.key(key::F1);
  // The help flag is combined with the item number, so the caller still learns which item was
  // current.
  EXPECT_EQ(m.select(30), 30 | MENU_HELP);
  int top = m.top();
  m.refresh(30);
  term.key(key::Enter);
  EXPECT_EQ(m.select(30), 30);
  EXPECT_EQ(m.top(), top);
  EXPECT_EQ(m.cursor_row(), 30 - top);
}

TEST_F(BigList, ScrollBarArrowsAndTrack) {
  BigMenu m(kRow, kCol, kV, t_menu3_atr, all, data);
  // Track cells are rows 7..16 of the list; the middle one is cell 5.
  term.mouse(platform::M_LEFT_PRESS, kRow + 2 + 5, bar_col());
  term.mouse(platform::M_LEFT_RELEASE, kRow + 2 + 5, bar_col());
  term.key(key::Esc);
  m.select(1);
  // The press on the middle cell gives top 45, half of 90, and the bar stays on row 1.
  expect_window(m, (kN - kV) / 2, 1);
  EXPECT_EQ(d().at(kRow + 2 + 5, bar_col()).ch, 0xDB);
  term.mouse(platform::M_LEFT_PRESS, kRow + kV, bar_col());
  term.mouse(platform::M_LEFT_PRESS, kRow + kV, bar_col());
  term.mouse(platform::M_LEFT_PRESS, kRow + 1, bar_col());
  term.key(key::Esc);
  m.select(0);
  // Two presses on the lower arrow and one on the upper: 45 + 2 - 1 = 46.
  expect_window(m, 46, 1);
  term.mouse(platform::M_LEFT_PRESS, kRow + 2, bar_col());
  term.mouse(platform::M_LEFT_PRESS, kRow + 1, bar_col());
  term.key(key::Esc);
  m.select(0);
  {
    SCOPED_TRACE("no step above the top");
    expect_window(m, 0, 1);
  }
}

TEST_F(BigList, MouseOnRowsAndOutside) {
  zBitVecX some(kN);
  for (int i = 1; i <= kN; ++i)
    if (i != 4) some.set(i);
  BigMenu m(kRow, kCol, kV, t_menu3_atr, some, data);
  EXPECT_EQ(attr(kRow + 4, kCol + 2), t_menu3_atr[3]) << "item 4 disabled";
  // A click on the disabled item must not end select; otherwise it would return before the drag
  // below is read.
  term.mouse(platform::M_LEFT_PRESS, kRow + 4, kCol + 3);
  term.mouse(platform::M_LEFT_RELEASE, kRow + 4, kCol + 3);
  // The drag passes over disabled item 4, and the item under the release, 3, is the one chosen.
  term.mouse(platform::M_LEFT_PRESS, kRow + 6, kCol + 3);
  term.mouse(platform::M_MOVE, kRow + 4, kCol + 3);
  term.mouse(platform::M_MOVE, kRow + 3, kCol + 3);
  term.mouse(platform::M_LEFT_RELEASE, kRow + 3, kCol + 3);
  EXPECT_EQ(m.select(1), 3);
  term.keys({key::Down, key::Enter});
  EXPECT_EQ(m.select(0), 5) << "Down skips item 4";
  term.mouse(platform::M_LEFT_PRESS, 0, 0);
  EXPECT_EQ(m.select(0), MENU_CLOSED);
  term.mouse(platform::M_RIGHT_PRESS, kRow + 2, kCol + 2);
  EXPECT_EQ(m.select(0), MENU_CLOSED);
  term.ctrl_break();
  EXPECT_EQ(m.select(0), MENU_TIMER);
}

TEST_F(BigList, TitleCommentsAndRestore) {
  for (int r = 0; r < 25; ++r) d().put(r, 0, 'A' + r, 0x21);
  for (int c = 0; c < 80; ++c) d().put(kRow + 3, c, '+', 0x22);
  const std::vector<platform::Cell> row_before = [&] {
    std::vector<platform::Cell> v;
    for (int c = 0; c < 80; ++c) v.push_back(d().at(kRow + 3, c));
    return v;
  }();
  std::vector<const char*> cmts(kV, "F1 for Help    <ENTER> to Toggle");
  data.comments = cmts.data();
  zScreenArea msg(24, 0, 1, 80, t_menu3_atr);
  {
    BigMenu m(kRow, kCol, kV, t_menu3_atr, all, data, &msg, nullptr, 40);
    EXPECT_EQ(text(24, 0, 32), "F1 for Help    <ENTER> to Toggle");
    m.title("TONE");
    EXPECT_EQ(text(kRow, kCol + 4, 4), "TONE") << "(10 - 4 + 2) / 2";
    m.title("A TITLE TOO LONG");
    EXPECT_EQ(text(kRow, kCol + 4, 4), "TONE") << "a longer title is not written";
    // With 40 items the largest top is 28. From top 0 the pages go 12, 24, 28, and the fourth PgDn
    // drops to the last row, item 40.
    term.keys({key::End, key::PgDn, key::PgDn, key::PgDn, key::PgDn, key::Enter});
    EXPECT_EQ(m.select(1), 40) << "the total given limits the list";
  }
  // The block above has ended, so the menu's destructor has run and put the screen back.
  EXPECT_EQ(text(24, 0, 32), std::string(32, ' ')) << "the comment area is cleared";
  for (int c = 0; c < 80; ++c) EXPECT_EQ(d().at(kRow + 3, c), row_before[c]) << c;
  zCellBlock buf;
  {
    BigMenu m(kRow, kCol, kV, t_menu3_atr, all, data, nullptr, &buf);
    // The saved block includes the frame: two rows and two columns more than the 12 by 10 inside.
    EXPECT_EQ(buf.rows, kV + 2);
    EXPECT_EQ(buf.cols, 12);
  }
  for (int c = 0; c < 80; ++c) EXPECT_EQ(d().at(kRow + 3, c), row_before[c]) << c;
}

}  // namespace

namespace {

// Lists shorter than their window, down to no items at all: the cursor
// stays on items that exist and nothing else can be chosen.
TEST_F(BigList, ShortAndEmptyLists) {
  {
    // The bits in all still cover 102 items, so only the count of 3 limits this list.
    zMenuData three = {3, ptrs.data(), nullptr, nullptr};
    BigMenu m(kRow, kCol, 5, t_menu3_atr, all, three);
    EXPECT_EQ(text(kRow + 4, kCol + 1, 10), std::string(10, ' '));
    term.keys({key::PgDn, key::Enter});
    EXPECT_EQ(m.select(1), 3) << "PgDn goes to the last item";
    // From item 3: Down stays, PgUp goes to 1, PgDn back to 3, Down stays again, and F1 reports 3.
    term.keys({key::Down, key::PgUp, key::PgDn, key::Down, key::F1});
    EXPECT_EQ(m.select(0), 3 | MENU_HELP);
  }
  // A real text behind a count of 0 would show up on screen if the count were ignored.
  const char* const ghost[] = {"Ghost"};
  zMenuData none = {0, ghost, nullptr, nullptr};
  zBitVecX nothing(0);
  BigMenu m(kRow, kCol, 5, t_menu3_atr, nothing, none);
  // Enter and F1 would normally end select. Here they must be passed over, so that the final Esc
  // closes the list.
  term.keys({key::Down, key::Up, key::PgDn, key::PgUp, key::Enter, key::F1});
  term.mouse(platform::M_LEFT_PRESS, kRow + 1, kCol + 2);
  term.mouse(platform::M_LEFT_RELEASE, kRow + 1, kCol + 2);
  term.key(key::Esc);
  EXPECT_EQ(m.select(1), MENU_CLOSED) << "nothing to choose";
  EXPECT_EQ(text(kRow + 1, kCol + 1, 2), "  ") << "no text where there is no item";
}

}  // namespace
