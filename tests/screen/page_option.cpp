// The option page: allowed sets by privilege and device, the lower-case hot
// letters, the squelch clamp, Extend EEPROM and the Sub CPU cycle.
#include <cstring>

#include "image/option.h"
#include "objects/setting.h"
#include "page_fixture.h"
#include "screens/option_page.h"

namespace {

// Page row 5: line i on row 5 + i; labels at column 22, values at 41.
constexpr int LABEL = 22, VALUE = 41;
int row_of(int line) { return 5 + line; }

// The script is queued first and played by edit(): snap() takes shot 0 while the page is open, and
// esc() then ends it. A result of 0 means that no rebuild is asked for.
TEST_F(PageTest, OptionPageShowsTheDefaults) {
  privilege = 1;
  snap();
  esc();
  EXPECT_EQ(option_page.edit(), 0);
  // Each text carries the padding of its field, because the comparison reads exactly strlen()
  // cells. Squelch is right-aligned, hence " 8".
  const char* values[] = {"On ", "On ", "On ", "Dealer", "Off", "Off", " 8", "Off", "No ", "No ", "No ", "No      "};
  for (int line = 1; line <= 12; ++line)
    EXPECT_EQ(shot(0, row_of(line), VALUE, static_cast<int>(strlen(values[line - 1]))), values[line - 1]) << line;
  EXPECT_NE(shot(0, 5, 20, 33).find("[Option]"), std::string::npos);
}

// The allowed lines run from the first down to a last one that depends on the privilege and, at
// privilege 0, on the encryption device. A stored device of 1 means No, so the case {0, 0, 8} is a
// radio with the device, which gains one line over {0, 1, 7}.
TEST_F(PageTest, OptionAllowedSets) {
  struct Case {
    int privilege, device;
    int last_allowed;
  };
  const Case cases[] = {{0, 1, 7}, {0, 0, 8}, {1, 1, 12}};
  for (const Case& c : cases) {
    start_case();
    privilege = static_cast<std::int16_t>(c.privilege);
    option.encryption_device = static_cast<std::int16_t>(c.device);
    key(key::Up);  // from the first line up to the last allowed one
    snap();
    esc();
    option_page.edit();
    EXPECT_EQ(shot_attr(0, row_of(c.last_allowed), LABEL + 5), menu1_atr[2]) << c.last_allowed;
    // Lines beyond the set are drawn in the disabled colour. For the last case the loop starts at
    // 13 and checks nothing, since all twelve lines are allowed.
    for (int line = c.last_allowed + 1; line <= 12; ++line)
      EXPECT_EQ(shot_attr(0, row_of(line), LABEL), menu1_atr[3]) << line;
  }
}

// data_edited tells an ignored key from one that acted without effect: here it stays 0, while in
// EncryptionFuncNeedsTheDevice the same E leaves the field at 0 but sets it to 1.
TEST_F(PageTest, DisallowedLinesIgnoreTheirHotLetters) {
  keys("CxuE");  // CTCSS, Extend EEPROM, Sub CPU, Encryption Func: none allowed
  esc();
  option_page.edit();
  EXPECT_EQ(option.ctcss_device, 1);
  EXPECT_EQ(option.extend_eeprom, 1);
  EXPECT_EQ(option.subcpu, 0);
  EXPECT_EQ(option.encryption_func, 0);
  EXPECT_EQ(data_edited, 0);
}

TEST_F(PageTest, HotLettersActAtOnceLowerCaseOnesIncluded) {
  struct Case {
    char key;
    std::int16_t OptionParams::*field;
    int to;
  };
  // Each letter is pressed once and must move its field off the default: Extend EEPROM and CTCSS
  // go from 1 to 0, Sub CPU from 0 to 1. An expected value equal to the default would pass even if
  // the key were ignored.
  const Case cases[] = {
      {'T', &OptionParams::tag, 0},           {'l', &OptionParams::lighting, 0},  {'B', &OptionParams::beep, 0},
      {'N', &OptionParams::scan_list, 1},     {'n', &OptionParams::scan_list, 1}, {'A', &OptionParams::kora, 1},
      {'O', &OptionParams::lock, 1},          {'o', &OptionParams::lock, 1},      {'C', &OptionParams::ctcss_device, 0},
      {'X', &OptionParams::extend_eeprom, 0}, {'U', &OptionParams::subcpu, 1},
  };
  for (const Case& c : cases) {
    start_case();
    privilege = 1;
    keys(std::string(1, c.key));
    esc();
    option_page.edit();
    EXPECT_EQ(option.*c.field, c.to) << c.key;
    EXPECT_EQ(data_edited, 1) << c.key;
  }
  // N is Scan List's: the first of the two lines with that letter wins.
  start_case();
  privilege = 1;
  keys("N");
  esc();
  option_page.edit();
  EXPECT_EQ(option.encryption_device, 1);
}

TEST_F(PageTest, SquelchThresholdIsClamped) {
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  };
  // The stored range is 0 to 12: 15 is cut to 12 and -3 raised to 0, while 5 passes unchanged. The
  // page shows the clamped number, not the typed one, right-aligned in two cells.
  const Case cases[] = {{"15", 12, "12"}, {"-3", 0, " 0"}, {"5", 5, " 5"}};
  for (const Case& c : cases) {
    start_case();
    edit_line('S', c.typed);
    option_page.edit();
    EXPECT_EQ(option.sq_threshold, c.stored) << c.typed;
    EXPECT_EQ(shot(0, row_of(7), VALUE, 2), c.shown) << c.typed;
    EXPECT_EQ(data_edited, 1);
  }
}

TEST_F(PageTest, SquelchEditorOpensOverTheValueInTheValueColour) {
  key('S');
  snap();
  esc();
  esc();
  option_page.edit();
  EXPECT_EQ(shot(0, 12, 41, 2), "8 ");  // the editor's own left-aligned text
  EXPECT_EQ(shot_attr(0, 12, 41), menu1_atr[4]);
}

TEST_F(PageTest, EncryptionFuncNeedsTheDevice) {
  privilege = 1;
  keys("E");
  esc();
  option_page.edit();
  // With the device absent the function stays off, yet the key press still counts as an edit.
  EXPECT_EQ(option.encryption_func, 0);
  EXPECT_EQ(data_edited, 1);
  start_case();
  // Storing 0 makes the device present, which also brings Encryption Func into the allowed set at
  // privilege 0.
  option.encryption_device = 0;
  keys("E");
  esc();
  option_page.edit();
  EXPECT_EQ(option.encryption_func, 1);
}

// The two values run opposite ways: extend_eeprom 0 goes with mem_size 1, and 1 with 0. mem_xchg
// is raised for a change in either direction.
TEST_F(PageTest, ExtendEepromSetsTheMemorySize) {
  privilege = 1;
  keys("x");
  esc();
  option_page.edit();
  EXPECT_EQ(option.extend_eeprom, 0);
  EXPECT_EQ(mem_size, 1);
  EXPECT_EQ(mem_xchg, 1);
  start_case();
  privilege = 1;
  // Both fields are set by hand so that the second round starts from a matching pair.
  option.extend_eeprom = 0;
  mem_size = 1;
  keys("x");
  esc();
  option_page.edit();
  EXPECT_EQ(mem_size, 0);
  EXPECT_EQ(mem_xchg, 1);
}

TEST_F(PageTest, SubCpuCycleAndTheRebuildRequest) {
  struct Case {
    int from;
    int presses;
    int to;
    int result;
    const char* shown;
  };
  // One press steps 0, 1, 2 and back to 0, and the result is 1 when a step enters or leaves form
  // 1. The last case ends at 0 where it began but passed through 1, so it still asks for the
  // rebuild: comparing only the first and last value would miss it.
  const Case cases[] = {
      {0, 1, 1, 1, "2Tone   "},
      {1, 1, 2, 1, "KR-Trunk"},
      {2, 1, 0, 0, "No      "},  // paging form before and after: no rebuild
      {0, 3, 0, 1, "No      "},
  };
  for (const Case& c : cases) {
    start_case();
    // Sub CPU is among the lines allowed only at privilege 1; without this the u keys would be
    // ignored.
    privilege = 1;
    option.subcpu = static_cast<std::int16_t>(c.from);
    keys(std::string(static_cast<std::size_t>(c.presses), 'u'));
    snap();
    esc();
    EXPECT_EQ(option_page.edit(), c.result) << c.from;
    EXPECT_EQ(option.subcpu, c.to);
    EXPECT_EQ(cpu_chg, c.result);
    EXPECT_EQ(shot(0, row_of(12), VALUE, 8), c.shown);
  }
}

TEST_F(PageTest, OptionHelpTopics) {
  privilege = 1;
  key(key::F1);
  // Up wraps from the first line to the last, Sub CPU, so the second F1 asks for another topic
  // than the first.
  key(key::Up);
  key(key::F1);
  esc();
  option_page.edit();
  EXPECT_EQ(help.requests, 2);
  EXPECT_EQ(help.last_topic, setting("option", "subcpu").row().help);
}

}  // namespace
