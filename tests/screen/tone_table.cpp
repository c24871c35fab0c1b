// The two-tone table editor: layout and colours, the cursor, the group and
// tone lists, user tones and their clamp, help, the mouse.
#include <cstring>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "image/option.h"
#include "page_fixture.h"
#include "screens/signal_page.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "ui/colors.h"

namespace {

// The box's inside starts at row 8, column 26: code r (0-9) on row 9 + r,
// the group cell at column 30, the tone cells at 43 and 51.
constexpr int GROUP = 30, FIRST = 43, SECOND = 51;
int row_of(int code) { return 9 + code; }
const int cell_cols[3] = {GROUP, FIRST, SECOND};

class ToneTable : public PageTest {
 protected:
  void start_case() override {
    PageTest::start_case();
    option.subcpu = 1;
    for (unsigned char* code : signal_params.page_codes) code[TT_GROUP] = code[TT_FIRST] = code[TT_SECOND] = 0;
  }
  static void set(int code, int group, int first, int second) {
    unsigned char* c = signal_params.page_codes[code];
    c[TT_GROUP] = static_cast<unsigned char>(group);
    c[TT_FIRST] = static_cast<unsigned char>(first);
    c[TT_SECOND] = static_cast<unsigned char>(second);
  }
  static int tone(int code, int which) { return signal_params.page_codes[code][which ? TT_SECOND : TT_FIRST]; }
  static int group(int code) { return signal_params.page_codes[code][TT_GROUP]; }
  // The cell drawn in the cursor colour at snapshot i, or (-1, -1).
  std::pair<int, int> cursor(std::size_t i) {
    for (int r = 0; r < PAGE_CODES; ++r)
      for (int c = 0; c < 3; ++c)
        if (shot_attr(i, row_of(r), cell_cols[c] + 1) == menu2_atr[2]) return {r, c};
    return {-1, -1};
  }
  void run() { signal_page.edit_2tone_cd(); }
};

TEST_F(ToneTable, BoxCellsAndColours) {
  ASSERT_NE(menu2_atr[2], menu_atr[1]);
  ASSERT_NE(menu2_atr[2], menu2_atr[1]);
  set(0, 1, 3, 7);
  set(1, 14, 0, 9);
  set(4, 19, 5, 240);  // user tones, shown as numbers
  set(5, 45, 45, 45);  // paging-form bytes: no group
  set(6, 3, 11, 4);    // an index past its table: the raw number
  set(9, 13, 55, 0);
  snap();
  esc();
  run();
  EXPECT_EQ(shot(0, 7, 25, 36).find(" 2 TONE EDIT "), 11u);
  EXPECT_EQ(shot(0, 8, 33, 22), "Group      1st     2nd");
  EXPECT_EQ(shot_attr(0, 8, 33), menu1_atr[1]);
  struct Row {
    int code;
    const char* label;
    const char* group;
    const char* first;
    const char* second;
  };
  const Row rows[] = {
      {0, "1", "MOTOROLA  1", " 389.0", " 483.5"}, {1, "2", "REACH GRP A", "2704.0", "1980.0"},
      {2, "3", "    OFF    ", "------", "------"}, {4, "5", "   USER    ", "005   ", "240   "},
      {5, "6", "    OFF    ", "------", "------"}, {6, "7", "MOTOROLA  3", "   ?11", " 953.7"},
      {9, "0", "PLECTRON   ", "3062.0", " 282.2"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(shot(0, row_of(r.code), 27, 1), r.label) << r.code;
    EXPECT_EQ(shot_attr(0, row_of(r.code), 27), menu2_atr[3]) << r.code;
    EXPECT_EQ(shot(0, row_of(r.code), GROUP, 11), r.group) << r.code;
    EXPECT_EQ(shot(0, row_of(r.code), FIRST, 6), r.first) << r.code;
    EXPECT_EQ(shot(0, row_of(r.code), SECOND, 6), r.second) << r.code;
  }
  EXPECT_EQ(group(5), NO_GROUP);  // reset when drawn
  // The cursor on code 1's group; other group cells and the tone cells in
  // their own colours.
  EXPECT_EQ(cursor(0), std::make_pair(0, 0));
  EXPECT_EQ(shot_attr(0, row_of(1), GROUP), menu_atr[1]);
  EXPECT_EQ(shot_attr(0, row_of(0), FIRST), menu2_atr[1]);
  // Leaving takes the box away.
  EXPECT_EQ(text(row_of(0), GROUP, 11), std::string(11, ' '));
  EXPECT_EQ(data_edited, 0);
}

TEST_F(ToneTable, CursorKeys) {
  struct Case {
    std::vector<int> keys;
    std::pair<int, int> at;
  };
  const Case cases[] = {
      {{key::Up}, {0, 0}},
      {{key::Left}, {0, 2}},  // from the group column round to the second tone
      {{key::Left, key::Right}, {0, 0}},
      {{key::Right, key::Right}, {0, 2}},
      {{key::Down, key::Down}, {2, 0}},
      {{key::CtrlEnd}, {9, 2}},
      {{key::CtrlEnd, key::Down}, {9, 2}},
      {{key::CtrlEnd, key::CtrlHome}, {0, 0}},
      {{key::Down, key::End}, {1, 2}},
      {{key::Down, key::End, key::Home}, {1, 0}},
      {{key::CtrlRight}, {0, 2}},
      {{key::CtrlRight, key::CtrlLeft}, {0, 0}},
      {{key::Down, pc_key('x'), key::PgDn}, {1, 0}},  // other keys are ignored
  };
  for (const Case& c : cases) {
    start_case();
    for (int k : c.keys) key(k);
    snap();
    esc();
    run();
    EXPECT_EQ(cursor(0), c.at) << c.keys.size() << " keys, first " << c.keys[0];
    // Exactly one cell in the cursor colour.
    int lit = 0;
    for (int r = 0; r < PAGE_CODES; ++r)
      for (int col : cell_cols) lit += shot_attr(0, row_of(r), col + 1) == menu2_atr[2];
    EXPECT_EQ(lit, 1);
  }
}

TEST_F(ToneTable, ToneCellOfACodeWithoutGroupIgnoresEnter) {
  key(key::Right);
  key(key::Enter);
  key(key::Space);
  snap();
  esc();
  run();
  EXPECT_EQ(shot(0, 6, 53, 6), std::string(6, ' '));  // no tone menu
  EXPECT_EQ(cursor(0), std::make_pair(0, 1));
  EXPECT_EQ(data_edited, 0);
}

TEST_F(ToneTable, GroupListKeepsTonesUpToNine) {
  struct Case {
    int from, first, second;
    int moves;
    int to;
    int first_after, second_after;
    int edited;
  };
  const Case cases[] = {
      {1, 9, 2, 11, 12, 9, 2, 1},     // MOTOROLA  1 -> AVCALL2: tone 9 stays
      {12, 12, 3, -10, 2, 0, 3, 1},   // AVCALL2 -> MOTOROLA  2: tone 12 becomes 0
      {13, 40, 55, -13, 0, 0, 0, 1},  // to OFF: tones above 9 become 0 as for any group
      {5, 4, 4, 0, 5, 4, 4, 0},       // the same group: nothing changes
  };
  for (const Case& c : cases) {
    start_case();
    set(3, c.from, c.first, c.second);
    down(3);
    key(key::Enter);
    snap();
    for (int i = 0; i < std::abs(c.moves); ++i) key(c.moves > 0 ? key::Down : key::Up);
    key(key::Enter);
    snap();
    esc();
    run();
    EXPECT_EQ(group(3), c.to) << c.from;
    EXPECT_EQ(tone(3, 0), c.first_after) << c.from;
    EXPECT_EQ(tone(3, 1), c.second_after) << c.from;
    EXPECT_EQ(data_edited, c.edited) << c.from;
    // The list: frame at row 8, column 16, titled, the bar on the group.
    EXPECT_NE(shot(0, 8, 16, 15).find("TONE GROUP"), std::string::npos) << c.from;
    EXPECT_EQ(shot(1, row_of(3), GROUP, 11), tone_grp[c.to]) << c.from;
    EXPECT_EQ(cursor(1), std::make_pair(3, 0));
  }
  // Esc in the list changes nothing.
  start_case();
  set(0, 1, 2, 3);
  key(key::Enter);
  key(key::Down);
  esc();
  esc();
  run();
  EXPECT_EQ(group(0), 1);
  EXPECT_EQ(data_edited, 0);
}

TEST_F(ToneTable, TonePickersMatchTheGroupsTones) {
  struct Case {
    int group;
    int which;
    int rows_shown;
    int list_row, text_col;
    const char* first_text;
  };
  const Case cases[] = {
      {1, 0, 10, 6, 53, " 330.5"},   // a page menu, frame corner at row 5, column 51
      {6, 1, 10, 6, 59, "1122.5"},   // MOTOROLA  6 offers ten of its twelve; second tone at 57
      {11, 0, 11, 6, 53, " 667.5"},  // GE/99 GRP C
      {12, 1, 16, 6, 59, " 312.6"},  // AVCALL2
      {13, 0, 12, 8, 53, " 282.2"},  // PLECTRON: a scrolling list at row 7, twelve rows
  };
  for (const Case& c : cases) {
    start_case();
    set(0, c.group, 0, 0);
    key(c.which ? key::End : key::Right);
    key(key::Enter);
    snap();
    key(key::Down);
    key(key::Down);
    key(key::Enter);
    snap();
    esc();
    run();
    EXPECT_EQ(shot(0, c.list_row, c.text_col, 6), c.first_text) << c.group;
    const std::span<const char* const> table = tone_table(c.group);
    EXPECT_EQ(shot(0, c.list_row + c.rows_shown - 1, c.text_col, 6), table[c.rows_shown - 1]) << c.group;
    if (static_cast<int>(table.size()) > c.rows_shown) {
      EXPECT_NE(shot(0, c.list_row + c.rows_shown, c.text_col, 6), table[c.rows_shown]) << c.group;
    }
    EXPECT_NE(shot(0, c.list_row - 1, c.text_col - 2, 12).find("2 TONE"), std::string::npos) << c.group;
    EXPECT_EQ(tone(0, c.which), 2) << c.group;
    EXPECT_EQ(shot(1, row_of(0), c.which ? SECOND : FIRST, 6), tone_table(c.group)[2]) << c.group;
    EXPECT_EQ(data_edited, 1) << c.group;
  }
}

TEST_F(ToneTable, PickingTheSameToneOrEscChangesNothingAndAnOddIndexIsReplaced) {
  set(0, 1, 4, 0);
  key(key::Right);
  key(key::Enter);
  key(key::Enter);  // the bar starts on the current tone
  esc();
  run();
  EXPECT_EQ(tone(0, 0), 4);
  EXPECT_EQ(data_edited, 0);

  start_case();
  set(0, 3, 11, 0);  // past MOTOROLA  3's table
  key(key::Right);
  key(key::Enter);
  key(key::Enter);  // the bar on the first tone
  snap();
  esc();
  run();
  EXPECT_EQ(tone(0, 0), 0);
  EXPECT_EQ(shot(0, row_of(0), FIRST, 6), " 288.5");
  EXPECT_EQ(data_edited, 1);
}

TEST_F(ToneTable, UserDefinedGroupsToggleAndTonesAreClamped) {
  signal_params.tone_format = TONE_USER_DEFINED;
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  };
  const Case cases[] = {{"250", 240, "240"}, {"-3", 0, "000"}, {"5", 5, "005"}};
  for (const Case& c : cases) {
    start_case();
    signal_params.tone_format = TONE_USER_DEFINED;
    key(key::Enter);  // OFF -> USER
    snap();
    key(key::Right);
    key(key::Enter);
    snap();
    key(key::CtrlEnd);
    type(c.typed);
    snap();
    esc();
    run();
    EXPECT_EQ(shot(0, row_of(0), GROUP, 11), "   USER    ");
    EXPECT_EQ(shot(0, row_of(0), FIRST, 7), " 000   ");      // one column further right
    EXPECT_EQ(shot(1, row_of(0), 44, 3), "0  ") << c.typed;  // the editor over the number
    EXPECT_EQ(group(0), USER_GROUP);
    EXPECT_EQ(tone(0, 0), c.stored) << c.typed;
    EXPECT_EQ(shot(2, row_of(0), 44, 3), c.shown) << c.typed;
    EXPECT_EQ(data_edited, 1);
  }
  // USER back to OFF.
  start_case();
  signal_params.tone_format = TONE_USER_DEFINED;
  set(0, USER_GROUP, 1, 2);
  key(key::Enter);
  snap();
  esc();
  run();
  EXPECT_EQ(group(0), NO_GROUP);
  EXPECT_EQ(shot(0, row_of(0), GROUP, 11), "    OFF    ");
  EXPECT_EQ(shot(0, row_of(0), 44, 6), "------");
}

// Tone Format on the 2 Tone Parameters page: every code loses its group, so
// the table shows no group and no tones anywhere.
TEST_F(ToneTable, ToneFormatChangeLeavesEveryCodeWithoutGroup) {
  for (int i = 0; i < PAGE_CODES; ++i) set(i, 1 + i, 2, 3);
  keys("T");
  esc();
  signal_page.edit_2tone();
  snap();
  esc();
  run();
  for (int i = 0; i < PAGE_CODES; ++i) {
    EXPECT_EQ(shot(0, row_of(i), GROUP, 11), "    OFF    ") << i;
    EXPECT_EQ(shot(0, row_of(i), FIRST, 7), " ------") << i;  // User Defined: one column right
    EXPECT_EQ(shot(0, row_of(i), SECOND, 7), " ------") << i;
  }
}

TEST_F(ToneTable, HelpTopicByFormat) {
  for (int format : {TONE_STANDARD, TONE_USER_DEFINED}) {
    start_case();
    signal_params.tone_format = static_cast<std::int16_t>(format);
    key(key::F1);
    esc();
    run();
    EXPECT_EQ(help.last_topic, format == TONE_STANDARD ? 215 : 216);
  }
}

TEST_F(ToneTable, MouseMovesTheCursorAndLeaves) {
  struct Case {
    int row, col;
    std::pair<int, int> at;
  };
  const Case cases[] = {
      {11, 46, {2, 1}},                    // first tone of code 3
      {18, 30, {9, 0}},                    // group of code 0
      {9, 40, {0, 0}},                     // the group cell's last column
      {12, 55, {3, 2}}, {12, 41, {3, 2}},  // between the group and the first tone
      {8, 46, {0, 0}},                     // the heading row: ignored
      {12, 59, {0, 0}},                    // right of the cells: ignored
  };
  for (const Case& c : cases) {
    start_case();
    st.mouse(platform::M_LEFT_PRESS, c.row, c.col);
    st.mouse(platform::M_LEFT_RELEASE, c.row, c.col);
    snap();
    esc();
    run();
    EXPECT_EQ(cursor(0), c.at) << c.row << "," << c.col;
  }
  // A right press anywhere, or a left press outside the box, leaves.
  for (auto [code, row, col] :
       {std::tuple{platform::M_RIGHT_PRESS, 12, 40}, std::tuple{platform::M_LEFT_PRESS, 2, 2}}) {
    start_case();
    st.mouse(code, row, col);
    run();
    EXPECT_TRUE(st.exhausted());
    EXPECT_EQ(text(row_of(0), GROUP, 11), std::string(11, ' '));
  }
}

}  // namespace
