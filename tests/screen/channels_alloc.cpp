// Group allocation and the list editors: the Channel Allocations page, the
// grid placed on a group, and the TX clock shift, RX clock shift and KORA
// lists in both forms.
#include <string>

#include "channels/channel1.h"
#include "channels_fixture.h"
#include "image/misc.h"
#include "image/option.h"
#include "objects/rules.h"
#include "page_fixture.h"
#include "screens/chanaloc.h"
#include "screens/channel_grid.h"
#include "screens/option_page.h"

namespace {

class AllocTest : public PageTest {
 protected:
  void start_case() override {
    PageTest::start_case();
    channels.init();
  }
  void groups(std::initializer_list<int> sizes) { allocate(sizes); }
  // The menu keeps its current line between choices: move from there.
  void go(int g) {
    for (; line_ < g; ++line_) key(key::Down);
    for (; line_ > g; --line_) key(key::Up);
  }
  // Enter on group g's line, a new size, Enter.
  void size(int g, const std::string& k) {
    go(g);
    key(key::Enter);
    key(key::CtrlEnd);
    type(k);
  }
  void space_on(int g) {
    go(g);
    key(key::Space);
  }
  // Leaves the page; the next one opens on line 1.
  void leave() {
    esc();
    line_ = 1;
  }
  int line_ = 1;
  int count(int g) { return channels.group_count[g - 1]; }
};

TEST_F(AllocTest, TooManyChannelsKeepsTheOldSize) {
  groups({40});
  size(2, "10");
  snap();
  key(key::Enter);  // acknowledges the notice
  snap();
  size(1, "30");
  size(2, "10");
  snap();
  leave();
  channel_grid.edit_group();
  EXPECT_EQ(shot(0, 16, 34, 17), "Too many channels");
  EXPECT_EQ(shot(1, 11, 30, 29), "Group 2      0 channels      ");
  EXPECT_EQ(count(1), 30);
  EXPECT_EQ(count(2), 10);
  EXPECT_EQ(channels.left, 0);
  EXPECT_EQ(shot(2, 9, 35, 18), "Group 2  ( 0 left)");
  EXPECT_EQ(total_chans, 40);
  EXPECT_EQ(data_edited, 1);
  // The grid opens on the group last acted on: channels 31-40.
  EXPECT_EQ(channel_grid.first, 31);
  EXPECT_EQ(channel_grid.last, 40);
  EXPECT_EQ(text(8, 0, 25), "GROUP 2    ( 10 Channels)");
  EXPECT_EQ(text(12, 0, 3), " 31");
}

TEST_F(AllocTest, TheLastChannelStaysAllocated) {
  groups({40});
  misc.home_channel = 12;
  size(1, "0");
  leave();
  channel_grid.edit_group();
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(channels.left, 39);
  EXPECT_EQ(total_chans, 1);
  EXPECT_EQ(misc.home_channel, 1);  // outside the allocated channels
  // Sizes above 102 become 102, which a 40-channel radio does not have.
  size(1, "999");
  key(key::Enter);
  leave();
  channel_grid.edit_group();
  EXPECT_EQ(count(1), 1);
}

TEST_F(AllocTest, PriorityAndZekBySubCpu) {
  struct Case {
    int subcpu;
    const char* flags[4];
  };
  const Case cases[] = {
      {1, {"PRI", "   ", "PRI", "   "}},
      {2, {"PRI", "ZEK", "   ", "PRI"}},
  };
  for (const Case& c : cases) {
    start_case();
    line_ = 1;
    option.subcpu = static_cast<std::int16_t>(c.subcpu);
    groups({20, 20});
    for (int i = 0; i < 4; ++i) {
      space_on(1);
      snap();
    }
    space_on(3);  // an empty group
    snap();
    leave();
    channel_grid.edit_group();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shot(i, 10, 55, 3), c.flags[i]) << c.subcpu << " " << i;
    EXPECT_EQ(shot(4, 12, 55, 3), "   ");
    EXPECT_EQ(channels.group_flag[2], 0);
  }
  // Leaving the trunk board drops the ZEK flags.
  channels.group_flag[0] = 2;
  channels.subcpu_changed(0);
  EXPECT_EQ(channels.group_flag[0], 0);
}

TEST_F(AllocTest, InitGroupSkipsEmptyGroupsAndF2Wraps) {
  groups({0, 12});
  EXPECT_EQ(channel_grid.group, 1);
  EXPECT_EQ(channel_grid.first, 1);
  EXPECT_EQ(channel_grid.last, 12);
  channel_grid.inc_group();
  EXPECT_EQ(channel_grid.group, 1);
  EXPECT_EQ(text(8, 0, 7), "GROUP 2");

  groups({10, 0, 5});
  channel_grid.inc_group();
  EXPECT_EQ(channel_grid.group, 2);
  EXPECT_EQ(channel_grid.first, 11);
  EXPECT_EQ(channel_grid.last, 15);
  EXPECT_EQ(channel_grid.top, 11);
  EXPECT_EQ(channel_grid.cursor, 10);
}

TEST_F(AllocTest, MemorySizeChangeStartsTheAllocationAfresh) {
  groups({20, 20});
  mem_size = 1;
  mem_xchg = 1;
  channel_grid.init_group();
  EXPECT_EQ(mem_xchg, 0);
  EXPECT_EQ(count(1), 102);
  EXPECT_EQ(count(2), 0);
  EXPECT_EQ(total_chans, 102);
  EXPECT_STREQ(channels.chan[101].tag, "CH-102  ");
}

// Extend EEPROM "No" on the option page: 40 channels in group 1, and a home
// channel past them goes back to 1 as after an allocation edit.
TEST_F(AllocTest, ExtendEepromOffResetsAHomeChannelPastForty) {
  privilege = 1;
  for (int home : {102, 40}) {
    mem_size = 1;
    option.extend_eeprom = 0;
    channels = Channels();
    misc.home_channel = static_cast<std::int16_t>(home);
    key(pc_key('x'));
    esc();
    option_page.edit();
    EXPECT_EQ(mem_size, 0);
    EXPECT_EQ(total_chans, 40);
    EXPECT_EQ(count(1), 40);
    EXPECT_EQ(misc.home_channel, home == 102 ? 1 : 40);
  }
  // And back to "Yes": channels 41 and up on the band's default frequency.
  channels.chan[50].rx_freq = 150.0;
  key(pc_key('x'));
  esc();
  option_page.edit();
  EXPECT_EQ(total_chans, 102);
  EXPECT_DOUBLE_EQ(channels.chan[50].rx_freq, 134.0);
}

TEST_F(AllocTest, ListFormBySize) {
  // Thirteen channels: the scrolling list, from the grid's cursor channel.
  groups({13});
  channel_grid.cursor = 4;
  snap();
  key(key::Enter);
  snap();
  esc();
  edit_channel_list(ChannelList::TX_CLOCK);
  EXPECT_EQ(shot(0, 9, 30, 12), "TX CLK Shift");
  EXPECT_EQ(shot(0, 10, 30, 11), " Ch  1:  - ");
  EXPECT_EQ(shot(0, 14, 30, 11), " Ch  5:  - ");
  EXPECT_EQ(shot(0, 24, 0, 32), "F1 for Help    <ENTER> to Toggle");
  EXPECT_EQ(shot(1, 14, 30, 11), " Ch  5:  \xFB ");
  EXPECT_EQ(channels.chan[4].tx_shift, 1);
  EXPECT_EQ(data_edited, 1);

  // Twelve: the short menu, where Enter toggles and Space does nothing.
  start_case();
  groups({12});
  down(2);
  key(key::Enter);
  key(key::Space);
  snap();
  key(key::F1);
  esc();
  edit_channel_list(ChannelList::RX_CLOCK);
  EXPECT_EQ(shot(0, 12, 30, 10), " Ch  3:  \xFB");
  EXPECT_EQ(channels.chan[2].rx_shift, 1);
  EXPECT_EQ(channels.chan[3].rx_shift, 0);
  EXPECT_EQ(help.last_topic, 24);
}

// Channel 102 can be chosen in the TX clock shift list only. PgDn to the
// end leaves the bar on the last channel that can be chosen, in sight, and
// Enter takes that one and keeps the list where it is.
TEST_F(AllocTest, ChannelOneHundredAndTwoOnlyInTheTxList) {
  mem_size = 1;
  channels = Channels();
  channels.init();
  groups({102});
  struct Case {
    ChannelList list;
    std::int16_t Channel::*field;
    int last;
    int v101, v102;
  };
  const Case cases[] = {
      {ChannelList::TX_CLOCK, &Channel::tx_shift, 102, 1, 1},
      {ChannelList::RX_CLOCK, &Channel::rx_shift, 101, 0, 0},  // 101 toggled twice
      {ChannelList::KORA, &Channel::kora, 101, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    st.shots.clear();
    channel_grid.cursor = 100;  // the list opens on channel 101
    key(key::Enter);
    for (int i = 0; i < 9; ++i) key(key::PgDn);
    snap();
    key(key::Enter);
    snap();
    esc();
    edit_channel_list(c.list);
    EXPECT_EQ(channels.chan[100].*c.field, c.v101);
    EXPECT_EQ(channels.chan[101].*c.field, c.v102);
    // Items 91 to 102 on rows 10 to 21; the bar on the last that can be
    // chosen, before Enter and after it.
    const int bar_row = 10 + c.last - 91;
    for (std::size_t s = 0; s < 2; ++s) {
      EXPECT_EQ(shot(s, 10, 31, 6), "Ch 91:") << "the list stays at its end";
      EXPECT_EQ(shot(s, 21, 31, 6), "Ch102:");
      EXPECT_EQ(shot_attr(s, bar_row, 30), menu3_atr[2]) << "snapshot " << s;
      EXPECT_EQ(shot_attr(s, 21, 30), c.last == 102 ? menu3_atr[2] : menu3_atr[3]) << "snapshot " << s;
    }
  }
  EXPECT_STREQ(list_line(101), " Ch101:  TX");
}

// The list opened on channel 1, the bar moved to channel 102 (PgDn to the
// end, Down): Enter there, where the RX clock shift and KORA lists offer
// nothing, leaves the bar and the list where they are, so Up and Enter
// then take channel 101.
TEST_F(AllocTest, EnterOnChannelOneHundredAndTwoKeepsTheBar) {
  mem_size = 1;
  channels = Channels();
  channels.init();
  groups({102});
  struct Case {
    ChannelList list;
    std::int16_t Channel::*field;
    int v102;
  };
  const Case cases[] = {
      {ChannelList::TX_CLOCK, &Channel::tx_shift, 1},
      {ChannelList::RX_CLOCK, &Channel::rx_shift, 0},
      {ChannelList::KORA, &Channel::kora, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(list_help_topic(c.list));
    st.shots.clear();
    channel_grid.cursor = 0;
    for (int i = 0; i < 9; ++i) key(key::PgDn);
    key(key::Down);
    key(key::Enter);
    snap();
    key(key::Up);
    key(key::Enter);
    esc();
    edit_channel_list(c.list);
    EXPECT_EQ(shot(0, 10, 31, 6), "Ch 91:") << "the list stays at its end";
    EXPECT_EQ(shot_attr(0, 21, 30), menu3_atr[2]) << "the bar stays on channel 102";
    EXPECT_EQ(channels.chan[101].*c.field, c.v102);
    EXPECT_EQ(channels.chan[100].*c.field, 1);
    EXPECT_EQ(channels.chan[0].*c.field, 0);
  }
}

}  // namespace
