// The help viewer on the cell buffer: the short box only Esc closes, the
// scrolling box with its marks and scroll bar, and the messages.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/help.h"
#include "page_fixture.h"
#include "support/files.h"
#include "ui/colors.h"

namespace fs = std::filesystem;

namespace {

// Box frame at row 5, column 10, 62 columns wide; text from row 6, column 11.
constexpr int TEXT_ROW = 6, TEXT_COL = 11;
constexpr int BAR_COL = 71;
const std::string NO_MARK(6, '\xC4');

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "Line " + std::to_string(i) + "\r\n";
  return s;
}

class HelpBox : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_TRUE(tmp.ok());
    dir = tmp.path().string();
    places.dirs = {dir};
    places.cache_dir = "";
  }
  void write_help(const std::string& text) { std::ofstream(dir + "/TQ58.HLP", std::ios::binary) << text; }
  // Ten, eleven and twenty-five lines; two markers for topic 4.
  void write_sample() {
    write_help("\\10\r\n" + numbered(10) + "\\11\r\n" + numbered(11) + "\\25\r\n" + numbered(25) +
               "\\4\r\nThe first four\r\n\\4\r\nThe second four\r\n\\5\r\n");
  }
  // The first line shown in snapshot i.
  std::string first_shown(std::size_t i) { return shot(i, TEXT_ROW, TEXT_COL, 8); }
  testfiles::TempDir tmp{"tq58helpbox"};
  std::string dir;
  HelpPlaces places;
};

TEST_F(HelpBox, TenLinesOpenTheShortBoxThatOnlyEscCloses) {
  write_sample();
  Help viewer("TQ58", menu3_atr, places);
  d().show_cursor(true);
  const std::string before = text(5, 10, 62);
  snap();
  // Neither keys nor the mouse close it.
  st.keys({key::PgDn, key::Down, pc_key('q'), key::Enter});
  st.mouse(platform::M_RIGHT_PRESS, 10, 30);
  st.mouse(platform::M_LEFT_PRESS, 5, 75);
  snap();
  esc();
  show_help(10);
  EXPECT_TRUE(st.exhausted());
  ASSERT_EQ(st.shots.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // 12 rows: frame, ten lines, frame.
    EXPECT_NE(shot(i, 5, 10, 62).find("HELP"), std::string::npos);
    EXPECT_EQ(first_shown(i), "Line 1  ");
    EXPECT_EQ(shot(i, TEXT_ROW + 9, TEXT_COL, 7), "Line 10");
    EXPECT_EQ(shot(i, 16, 10, 1), "\xC0");  // the bottom left corner
    EXPECT_EQ(shot_attr(i, TEXT_ROW, TEXT_COL), menu3_atr[1]);
    EXPECT_FALSE(st.shots[i].cursor_visible());
  }
  // No scroll bar and no marks in the short box.
  EXPECT_EQ(shot(0, 5, 60, 6), NO_MARK);
  EXPECT_EQ(shot(0, TEXT_ROW, BAR_COL, 1), "\xB3");
  // Closed: the screen as it was, the cursor as it was.
  EXPECT_EQ(text(5, 10, 62), before);
  EXPECT_TRUE(d().cursor_visible());
}

TEST_F(HelpBox, ElevenLinesScrollOneLineAtMost) {
  write_sample();
  Help viewer("TQ58", menu3_atr, places);
  snap();
  key(key::PgDn);
  snap();
  key(key::PgDn);
  snap();
  esc();
  show_help(11);
  ASSERT_EQ(st.shots.size(), 3u);
  EXPECT_EQ(first_shown(0), "Line 1  ");
  EXPECT_EQ(shot(0, 16, 10, 1), "\xC0");  // 12 rows
  // PgDn stops at line count - 10.
  EXPECT_EQ(first_shown(1), "Line 2  ");
  EXPECT_EQ(shot(1, TEXT_ROW + 9, TEXT_COL, 7), "Line 11");
  EXPECT_EQ(first_shown(2), "Line 2  ");
  // The marks: more below at the start, more above at the end.
  EXPECT_EQ(shot(0, 5, 60, 6), NO_MARK);
  EXPECT_EQ(shot(0, 16, 60, 6), "More \x1F");
  EXPECT_EQ(shot(1, 5, 60, 6), "More \x1E");
  EXPECT_EQ(shot(1, 16, 60, 6), NO_MARK);
}

TEST_F(HelpBox, KeysAndTheScrollBarMoveTheLongBox) {
  write_sample();
  Help viewer("TQ58", menu3_atr, places);
  // 25 lines: the top goes from 0 to 15.
  struct Step {
    int key;            // a key, or 0 for the mouse event below
    int mouse_row;      // a left press on the bar's column
    const char* first;  // the first line shown afterwards
  };
  const Step steps[] = {
      {key::PgDn, 0, "Line 10 "},   {key::PgDn, 0, "Line 16 "}, {key::Down, 0, "Line 16 "},
      {key::Up, 0, "Line 15 "},     {key::PgUp, 0, "Line 6  "}, {key::PgUp, 0, "Line 1  "},
      {key::Up, 0, "Line 1  "},     {key::Down, 0, "Line 2  "}, {0, 15, "Line 3  "},  // the down arrow
      {0, 6, "Line 2  "},           {0, 14, "Line 16 "},                              // the end of the track
      {0, 7, "Line 1  "},                                                             // the start of the track
      {pc_key('x'), 0, "Line 1  "},
  };
  snap();
  for (const Step& s : steps) {
    if (s.key)
      key(s.key);
    else
      st.mouse(platform::M_LEFT_PRESS, s.mouse_row, BAR_COL);
    snap();
  }
  // A right press closes it.
  st.mouse(platform::M_RIGHT_PRESS, 20, 5);
  show_help(25);
  EXPECT_TRUE(st.exhausted());
  ASSERT_EQ(st.shots.size(), std::size(steps) + 1);
  for (std::size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(first_shown(i + 1), steps[i].first) << "step " << i;
  // The scroll bar on the right frame: arrows at its ends, the thumb at the
  // top at first and at the bottom of the track when the end is shown.
  EXPECT_EQ(shot(0, 6, BAR_COL, 1), "\x18");
  EXPECT_EQ(shot(0, 15, BAR_COL, 1), "\x19");
  EXPECT_EQ(shot(0, 7, BAR_COL, 1), "\xDB");
  EXPECT_EQ(shot(2, 14, BAR_COL, 1), "\xDB");
  EXPECT_EQ(shot(2, 7, BAR_COL, 1), "\xB0");
  // Both marks in the middle.
  EXPECT_EQ(shot(1, 5, 60, 6), "More \x1E");
  EXPECT_EQ(shot(1, 16, 60, 6), "More \x1F");
}

TEST_F(HelpBox, TheFirstOfTwoEqualMarkersWins) {
  write_sample();
  Help viewer("TQ58", menu3_atr, places);
  snap();
  esc();
  show_help(4);
  EXPECT_EQ(shot(0, TEXT_ROW, TEXT_COL, 14), "The first four");
  EXPECT_EQ(shot(0, 7, 10, 1), "\xC0");  // one line: three rows
}

TEST_F(HelpBox, MessagesOfTheDisplay) {
  write_sample();
  Help viewer("TQ58", menu3_atr, places);
  // A notice at row 10, column 25 in the help's colours, until a key.
  struct Case {
    int topic;
    const char* message;
  };
  const Case cases[] = {{99, "Invalid Help Index"}, {5, "Sorry, software bug reading HELP"}};
  for (const Case& c : cases) {
    st.shots.clear();
    snap();
    key(pc_key('a'));
    show_help(c.topic);
    EXPECT_TRUE(st.exhausted());
    ASSERT_EQ(st.shots.size(), 1u);
    EXPECT_EQ(shot(0, 11, 27, static_cast<int>(strlen(c.message))), c.message);
    EXPECT_EQ(shot_attr(0, 11, 27), menu3_atr[1]);
    EXPECT_EQ(text(11, 27, 5), "     ");
  }
}

TEST_F(HelpBox, WithoutAHelpFileEveryRequestSaysSo) {
  snap();
  key(pc_key('a'));
  Help viewer("TQ58", menu3_atr, places);
  EXPECT_EQ(viewer.help_path(), "");
  ASSERT_EQ(st.shots.size(), 1u);
  EXPECT_EQ(shot(0, 11, 27, 29), "Sorry, no help file available");
  EXPECT_EQ(shot(0, 12, 27, 28), "Check your distrubution disc");
  EXPECT_EQ(shot(0, 13, 27, 19), "     for 'TQ58.HLP'");
  EXPECT_EQ(shot_attr(0, 11, 27), 0x07);  // its own colours
  snap();
  key(pc_key('a'));
  show_help(1);
  ASSERT_EQ(st.shots.size(), 2u);
  EXPECT_EQ(shot(1, 11, 27, 29), "Sorry, no help file available");
  EXPECT_NE(shot(1, 12, 27, 28), "Check your distrubution disc");
}

TEST_F(HelpBox, BuildingTheIndexShowsANoticeMeanwhile) {
  write_sample();
  // The notice is on the screen when it is shown to the user.
  struct Shots : SnapTerminal {
    void flush(const platform::Display& d) override { frames.push_back(d); }
    std::vector<platform::Display> frames;
  } t;
  t.clock = &fclock;
  platform::set_terminal(&t);
  {
    Help viewer("TQ58", menu3_atr, places);
    ASSERT_FALSE(t.frames.empty());
    EXPECT_EQ(t.frames[0].text(12, 32, 13), "Building Help");
    EXPECT_EQ(t.frames[0].text(13, 32, 11), "Please wait");
    EXPECT_EQ(text(12, 32, 13), std::string(13, ' '));  // gone once built
  }
  // Not built again while it is fresh.
  t.frames.clear();
  Help again("TQ58", menu3_atr, places);
  EXPECT_TRUE(t.frames.empty());
  platform::set_terminal(&st);
}

TEST_F(HelpBox, AnIndexThatCannotBeWrittenStillLeavesHelpWorking) {
  write_sample();
  fs::create_directory(dir + "/TQ58.HDX");  // nothing can be written there
  snap();
  key(pc_key('a'));
  snap();
  key(pc_key('a'));
  Help viewer("TQ58", menu3_atr, places);
  ASSERT_EQ(st.shots.size(), 2u);
  EXPECT_EQ(shot(0, 11, 27, 23), "Can't create Help Index");
  EXPECT_EQ(shot(0, 13, 32, 11), "Please wait");  // still under it
  EXPECT_EQ(shot(1, 11, 27, 17), "Cannot build help");
  EXPECT_EQ(shot(1, 13, 32, 11), std::string(11, ' '));
  st.shots.clear();
  snap();
  esc();
  show_help(4);
  EXPECT_EQ(shot(0, TEXT_ROW, TEXT_COL, 14), "The first four");
}

TEST_F(HelpBox, TheRecorderAnswersAgainOnceTheViewerIsGone) {
  write_sample();
  {
    Help viewer("TQ58", menu3_atr, places);
    snap();
    esc();
    show_help(4);
    EXPECT_EQ(help.requests, 0);
  }
  show_help(7);
  EXPECT_EQ(help.last_topic, 7);
}

}  // namespace
