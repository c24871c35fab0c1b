// The scan page and, through it, the page loop every parameter page shares.
#include "image/scan.h"
#include "objects/setting.h"
#include "page_fixture.h"
#include "screens/scan_page.h"

namespace {

// Page row 4, frame column 20: line i on row 4 + i, labels at column 22,
// values at column 42.
constexpr int LABEL = 22, VALUE = 42;
int row_of(int line) { return 4 + line; }

// shot() reads the copy taken while the page was open, and text() the screen as it is after edit()
// has returned, so one test can check both the page and what it leaves behind.
TEST_F(PageTest, ScanPageDrawsLinesTitleCommentAndRestoresTheScreen) {
  snap();
  esc();
  scan_page.edit();
  // An assertion that stops the test, because everything below reads shot 0.
  ASSERT_EQ(st.shots.size(), 1u);
  struct Line {
    int line;
    const char* label;
    const char* value;
  };
  const Line lines[] = {
      {1, "Dual Watch Timer", "1500 msecs"},      {2, "Scan Resume Time 1", "2 Secs"},
      {3, "Scan Resume Time 2", "5 Secs"},        {4, "Talk Back", "Disabled"},
      {5, "Revert Channel", "Scan Release     "}, {6, "User Scan Edit", "Disabled"},
  };
  for (const Line& l : lines) {
    // The label is padded to the 20 columns between LABEL and VALUE, so stray characters in the
    // gap fail too.
    EXPECT_EQ(shot(0, row_of(l.line), LABEL, 20), (std::string(l.label) + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(shot(0, row_of(l.line), VALUE, static_cast<int>(strlen(l.value))), l.value);
  }
  EXPECT_NE(shot(0, 4, 20, 41).find("[Scan Parameters]"), std::string::npos);
  const std::string comment = "Time interval to check carrier at PRI channel                0.5 ... 3 Secs";
  // One more cell than the comment is read, to see that the text ends there.
  EXPECT_EQ(shot(0, 24, 0, static_cast<int>(comment.size()) + 1), comment + " ");
  // The bar is on the first line; the hot letter of line 2 in the hot-key colour.
  EXPECT_EQ(shot_attr(0, row_of(1), LABEL + 5), menu1_atr[2]);
  EXPECT_EQ(shot_attr(0, row_of(2), LABEL), menu1_atr[4]);
  EXPECT_EQ(shot_attr(0, row_of(2), LABEL + 1), menu1_atr[1]);
  // Leaving the page puts back what was under it.
  EXPECT_EQ(text(row_of(1), LABEL, 40), std::string(40, ' '));
  EXPECT_EQ(text(24, 0, 20), std::string(20, ' '));
  EXPECT_EQ(data_edited, 0);
}

TEST_F(PageTest, ScanLinesCycleAndWrap) {
  struct Case {
    std::int16_t ScanParams::*field;
    int from;
    char hot;
    int to;
    const char* shown;
    int line;
  };
  // The Dual Watch list has entries 0 to 10 in steps of 250 msecs: 4 is 1500, 5 is 1750, and 10
  // wraps to 0, which is 500. The padding in the expected texts matters, as a shorter value must
  // wipe the end of a longer one.
  const Case cases[] = {
      {&ScanParams::dw_timer, 10, 'D', 0, "500 msecs ", 1},
      {&ScanParams::dw_timer, 4, 'd', 5, "1750 msecs", 1},
      {&ScanParams::resume_time1, 15, 'S', 0, "0.25 Secs", 2},
      {&ScanParams::resume_time2, 15, 'T', 0, "2 Secs ", 3},
      {&ScanParams::talk_back, 0, 'B', 1, "Enabled ", 4},
      {&ScanParams::revert_channel, 0, 'C', 1, "Home Channel     ", 5},
      {&ScanParams::revert_channel, 0, 'c', 1, "Home Channel     ", 5},
      {&ScanParams::user_scan_edit, 1, 'U', 0, "Disabled", 6},
      {&ScanParams::dw_timer, 12, 'D', 0, "500 msecs ", 1},  // outside the list: on from the first entry
  };
  for (const Case& c : cases) {
    start_case();
    scan.*c.field = static_cast<std::int16_t>(c.from);
    keys(std::string(1, c.hot));
    snap();
    esc();
    scan_page.edit();
    EXPECT_EQ(scan.*c.field, c.to) << c.hot << " from " << c.from;
    EXPECT_EQ(shot(0, row_of(c.line), VALUE, static_cast<int>(strlen(c.shown))), c.shown) << c.hot;
    EXPECT_EQ(data_edited, 1);
    // The hot letter moved the bar to its line.
    EXPECT_EQ(shot_attr(0, row_of(c.line), LABEL + 20), menu1_atr[2]) << c.hot;
  }
}

// 12 is past the last Dual Watch entry, so the index itself is shown after a question mark, with
// the unit kept. 15 is still a valid entry of Scan Resume Time 1 and reads as 14 Secs.
TEST_F(PageTest, IndexOutsideTheListShowsTheRawNumber) {
  scan.dw_timer = 12;
  scan.resume_time1 = 15;
  snap();
  esc();
  scan_page.edit();
  EXPECT_EQ(shot(0, row_of(1), VALUE, 10), "?12 msecs ");
  EXPECT_EQ(shot(0, row_of(2), VALUE, 8), "14 Secs ");
}

TEST_F(PageTest, SpaceChangesNothingAndEnterActsOnTheBarLine) {
  down(3);
  key(key::Space);
  snap();
  key(key::Enter);
  snap();
  esc();
  scan_page.edit();
  EXPECT_EQ(shot(0, row_of(4), VALUE, 8), "Disabled");
  EXPECT_EQ(shot(1, row_of(4), VALUE, 8), "Enabled ");
  EXPECT_EQ(scan.talk_back, 1);
  EXPECT_EQ(shot(0, 24, 0, 60).substr(0, 20), "Radio will transpond");
}

TEST_F(PageTest, SpaceAloneLeavesDataEditedAsItWas) {
  key(key::Space);
  esc();
  scan_page.edit();
  EXPECT_EQ(data_edited, 0);
  // 4 is the default index, shown as 1500 msecs.
  EXPECT_EQ(scan.dw_timer, 4);
}

// The expected topic is looked up by setting name, so renumbering the help does not break the
// test. Asking for help is no edit.
TEST_F(PageTest, F1AsksForTheLinesTopic) {
  down(3);
  key(key::F1);
  esc();
  scan_page.edit();
  EXPECT_EQ(help.last_topic, setting("scan", "talk_back").row().help);
  EXPECT_EQ(help.requests, 1);
  EXPECT_EQ(data_edited, 0);
}

TEST_F(PageTest, PageReopensWithTheBarOnTheFirstLine) {
  down(2);
  esc();
  snap();
  esc();
  // Both calls play the same script: the first ends at the first Esc, and the snap and second Esc
  // are left for the second. Shot 0 therefore shows the reopened page.
  scan_page.edit();
  scan_page.edit();
  EXPECT_EQ(shot_attr(0, row_of(1), LABEL + 1), menu1_atr[2]);
}

}  // namespace
