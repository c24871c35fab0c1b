// The Miscellaneous, Power Saving, Front Panel and Marketing pages.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "channels/channel1.h"
#include "image/front.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "objects/setting.h"
#include "page_fixture.h"
#include "screens/front_page.h"
#include "screens/marketing_page.h"
#include "screens/misc_page.h"

namespace {

// Miscellaneous and Power Saving: page row 4, values at column 41.
constexpr int MISC_VALUE = 41;

// A split beyond 99.9 either way is cut to the limit and stored, not refused: 150 becomes 99.9 and
// -150 becomes -99.9, while 12.5 passes unchanged. The snapshot is taken after Enter, so it shows
// the stored value and not the typed one.
TEST_F(PageTest, DefaultSplitIsClamped) {
  struct Case {
    const char* typed;
    double stored;
    const char* shown;
  };
  const Case cases[] = {{"150", 99.9, "99.9  MHz"}, {"-150", -99.9, "-99.9 MHz"}, {"12.5", 12.5, "12.5  MHz"}};
  for (const Case& c : cases) {
    // Puts globals, script and snapshots back between cases; without it shot 0 would still be the
    // first case's. It has to come before edit_line, because it also empties the script.
    start_case();
    edit_line('D', c.typed);
    misc_page.edit();
    EXPECT_DOUBLE_EQ(misc.split, c.stored) << c.typed;
    EXPECT_EQ(shot(0, 5, MISC_VALUE, 9), c.shown) << c.typed;
    EXPECT_EQ(data_edited, 1);
  }
}

// Unlike the split, a number out of range is refused: the old channel 1 stays and the data does
// not count as edited. The last channel taken is 40 with mem_size 0 and 102 with mem_size 1; 41,
// 103 and 0 are turned down.
TEST_F(PageTest, HomeChannelMustBeAnAllocatedChannel) {
  struct Case {
    int mem;
    const char* typed;
    int stored;
    int edited;
  };
  const Case cases[] = {{0, "41", 1, 0}, {0, "40", 40, 1}, {0, "0", 1, 0}, {1, "102", 102, 1}, {1, "103", 1, 0}};
  for (const Case& c : cases) {
    start_case();
    mem_size = static_cast<std::int16_t>(c.mem);
    // Built after mem_size is set, since the memory size decides which channels are allocated.
    channels = Channels();  // every channel of the memory size in group 1
    edit_line('H', c.typed);
    misc_page.edit();
    EXPECT_EQ(misc.home_channel, c.stored) << c.typed;
    EXPECT_EQ(data_edited, c.edited) << c.typed;
  }
}

// The snapshot lies between the hot letter and the first Esc, so it catches the editor while open.
// The second Esc leaves the page.
TEST_F(PageTest, HomeChannelEditorUsesTheListColour) {
  key('H');
  snap();
  esc();
  esc();
  misc_page.edit();
  EXPECT_EQ(shot_attr(0, 6, MISC_VALUE), menu3_atr[4]);
}

TEST_F(PageTest, MiscLinesToggleAndCycle) {
  misc.power_on = 6;  // from an image written elsewhere
  snap();
  keys("CPTBLAR");
  snap();
  esc();
  misc_page.edit();
  const char* before[] = {"0.0   MHz", "1  ", "Disabled", "?6", "off     ", "Off", "Key On", "On ", "25 Secs"};
  const char* after[] = {"0.0   MHz", "1  ", "Enabled ", "Backup ", "300 Msec", "On ", "5 Secs", "Off", "55 Secs"};
  for (int line = 1; line <= 9; ++line) {
    EXPECT_EQ(shot(0, 4 + line, MISC_VALUE, static_cast<int>(strlen(before[line - 1]))), before[line - 1]) << line;
    EXPECT_EQ(shot(1, 4 + line, MISC_VALUE, static_cast<int>(strlen(after[line - 1]))), after[line - 1]) << line;
  }
  EXPECT_EQ(data_edited, 1);
  EXPECT_NE(shot(0, 4, 20, 40).find("[Miscellaneous]"), std::string::npos);
}

// One press on each of the five lines. The transmit timer starts at 7 to show the wrap from there
// to 0.5 minutes.
TEST_F(PageTest, PowerSavingPage) {
  misc.tx_timer = 7;
  snap();
  keys("TPRAE");
  snap();
  esc();
  misc_page.psedit();
  const char* before[] = {"7 Mins", "0  Secs", "2 Secs", "off   ", "ABS"};
  const char* after[] = {"0.5 Mins", "6  Secs", "3 Secs", "0.5 Hr", "1:1"};
  EXPECT_EQ(shot(0, 5, MISC_VALUE, 8), "  7 Mins");
  for (int line = 2; line <= 5; ++line)
    EXPECT_EQ(shot(0, 4 + line, MISC_VALUE, static_cast<int>(strlen(before[line - 1]))), before[line - 1]) << line;
  for (int line = 1; line <= 5; ++line)
    EXPECT_EQ(shot(1, 4 + line, MISC_VALUE, static_cast<int>(strlen(after[line - 1]))), after[line - 1]) << line;
  EXPECT_EQ(data_edited, 1);
  EXPECT_NE(shot(0, 4, 20, 40).find("[Power Saving]"), std::string::npos);
}

TEST_F(PageTest, PowerSavingDefaultsAndReceiveSaveMarksTheEdit) {
  snap();
  keys("E");
  esc();
  misc_page.psedit();
  EXPECT_EQ(shot(0, 5, MISC_VALUE, 8), "  1 Mins");
  EXPECT_EQ(data_edited, 1);
  EXPECT_EQ(misc.rx_save, 1);
}

// Up on the first line wraps to the last one, kora_tx_time. The second page opens with the bar on
// its first line, so F1 alone gives tx_timer's topic.
TEST_F(PageTest, MiscAndPowerSavingHelpTopics) {
  key(key::Up);
  key(key::F1);
  esc();
  misc_page.edit();
  EXPECT_EQ(help.last_topic, setting("miscellaneous", "kora_tx_time").row().help);
  key(key::F1);
  esc();
  misc_page.psedit();
  EXPECT_EQ(help.last_topic, setting("power_saving", "tx_timer").row().help);
}

// Negative zero must read as Simplex too, not as a signed number. A positive split keeps a blank
// where the minus would stand.
TEST_F(PageTest, SplitInTheStatusHeader) {
  struct Case {
    double split;
    const char* shown;
  };
  const Case cases[] = {{0.0, "Simplex "}, {-0.0, "Simplex "}, {5.0, " 5.0Mhz "}, {-12.5, "-12.5Mhz "}};
  for (const Case& c : cases) {
    misc.split = c.split;
    misc_page.disp_params();
    EXPECT_EQ(text(7, 39, static_cast<int>(strlen(c.shown))), c.shown) << c.split;
  }
}

// A split read from a file beyond what can be typed (or no number at all)
// is kept; the header and the page draw it within their fields, and Esc on
// the page leaves it as it was.
TEST_F(PageTest, SplitFromAFileBeyondTheLimitsIsKeptAndDrawnInItsField) {
  struct Case {
    double split;
    const char* header;
    const char* page;
  };
  const Case cases[] = {
      {1e300, "99.9Mhz ", "99.9  MHz"},
      {-std::numeric_limits<double>::infinity(), "-99.9Mhz ", "-99.9 MHz"},
      {std::numeric_limits<double>::quiet_NaN(), " nanMhz ", "nan   MHz"},
  };
  for (const Case& c : cases) {
    start_case();
    d().clear(0x07);
    // Fills the row with marks so that anything drawn outside the field shows. The field is
    // columns 39 to 53, hence the checks at 38 and 54.
    for (int col = 0; col < 80; ++col) d().put(7, col, '#', 0x07);
    misc.split = c.split;
    misc_page.disp_params();
    EXPECT_EQ(text(7, 39, static_cast<int>(strlen(c.header))), c.header) << c.split;
    EXPECT_EQ(text(7, 38, 1), "#") << "nothing drawn before the field";
    EXPECT_EQ(text(7, 39 + 15, 1), "#") << "nothing drawn past the field";
    snap();
    key(pc_key('D'));
    esc();  // leaves the editor
    esc();  // leaves the page
    misc_page.edit();
    EXPECT_EQ(shot(0, 5, MISC_VALUE, 9), c.page) << c.split;
    // Compared bit by bit, because a NaN is unequal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(misc.split), std::bit_cast<std::uint64_t>(c.split)) << c.split;
    EXPECT_EQ(data_edited, 0);
  }
}

// Front Panel: page row 5, values at column 38.
constexpr int FRONT_VALUE = 38;

// Key D's unknown 13 is drawn as "?13 " and one step takes it to None; key A steps from Speed
// Dial, 10, round to None.
TEST_F(PageTest, FrontPanelLines) {
  front.key_d = 13;  // from an image written elsewhere
  front.key_a = 10;
  snap();
  keys("MAD");
  snap();
  esc();
  front_page.edit();
  EXPECT_EQ(shot(0, 6, FRONT_VALUE, 8), "Enabled ");
  EXPECT_EQ(shot(0, 12, FRONT_VALUE, 12), "Speed Dial  ");
  EXPECT_EQ(shot(0, 15, FRONT_VALUE, 4), "?13 ");
  // M is Set Mode's, the first of the two lines with that letter.
  EXPECT_EQ(front.set_mode, 0);
  EXPECT_EQ(front.monitor_key, 1);
  EXPECT_EQ(shot(1, 6, FRONT_VALUE, 8), "Disabled");
  EXPECT_EQ(shot(1, 12, FRONT_VALUE, 12), "None        ");
  EXPECT_EQ(shot(1, 15, FRONT_VALUE, 12), "None        ");
  EXPECT_EQ(data_edited, 1);
  EXPECT_NE(shot(0, 5, 20, 33).find("[Front Panel]"), std::string::npos);
}

TEST_F(PageTest, FrontPanelMonitorKeyAndHelp) {
  down(4);
  key(key::Enter);
  key(key::F1);
  esc();
  front_page.edit();
  EXPECT_EQ(front.monitor_key, 0);
  EXPECT_EQ(help.last_topic, setting("front_panel", "monitor_key").row().help);
}

// Marketing: page row 6, values at column 42.
constexpr int MKT_VALUE = 42;

// Numbers are held within 0 to 32767, the largest a signed 16-bit value can take: -5 is stored as
// 0 and 99999 as 32767.
TEST_F(PageTest, MarketApplicationIsClamped) {
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  };
  const Case cases[] = {{"-5", 0, "0    "}, {"99999", 32767, "32767"}, {"4660", 4660, "4660 "}};
  for (const Case& c : cases) {
    start_case();
    edit_line('M', c.typed);
    mkt_page.edit();
    EXPECT_EQ(mkt.market_app, c.stored) << c.typed;
    EXPECT_EQ(shot(0, 7, MKT_VALUE, 5), c.shown) << c.typed;
    EXPECT_EQ(data_edited, 1);
  }
}

TEST_F(PageTest, SerialNumberIsShownOnlyForEitherPrivilege) {
  for (int p : {0, 1}) {
    start_case();
    privilege = static_cast<std::int16_t>(p);
    snap();
    keys("S");
    key(key::Down);
    key(key::F1);
    key(key::Enter);
    esc();  // the editor of line 1
    esc();
    mkt_page.edit();
    EXPECT_EQ(shot(0, 8, MKT_VALUE, 8), "1000001 ");
    EXPECT_EQ(shot_attr(0, 8, 22), menu1_atr[3]);
    EXPECT_NE(shot(0, 6, 20, 40).find("[Marketing Parameters]"), std::string::npos);
    EXPECT_STREQ(mkt.serial, "1000001");
    EXPECT_EQ(help.last_topic, setting("marketing", "market_app").row().help);  // the bar never left line 1
    EXPECT_EQ(data_edited, 1);                                                  // Enter on line 1 opened its editor
  }
}

// Drawn without opening the page; the seven digits are followed by a blank.
TEST_F(PageTest, SerialInTheStatusHeader) {
  mkt_page.disp_params();
  EXPECT_EQ(text(4, 12, 8), "1000001 ");
}

}  // namespace
