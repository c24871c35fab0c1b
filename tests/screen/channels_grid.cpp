// The channel grid on the cell buffer: drawing, cursor movement, the cell
// editors, the tone lists, the next code and the scroll bar, with events
// handed to it as the main loop hands them.
#include <cstring>
#include <string>
#include <tuple>

#include "channels/channel1.h"
#include "channels_fixture.h"
#include "image/hardware.h"
#include "image/misc.h"
#include "image/option.h"
#include "page_fixture.h"
#include "screens/channel_grid.h"
#include "signalling/signal.h"
#include "ui/colors.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscroll.h"

namespace {

class GridTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    channels.init();
    for (int i = 0; i < 40; ++i) channels.chan[i].enabled = 1;
  }
  // Groups of the given sizes; the grid on group g (0-based), drawn.
  void groups(std::initializer_list<int> sizes, int g = 0) {
    allocate(sizes, g);
    channel_grid.title();
    channel_grid.draw_page();
  }
  // The events of the script, handed over as the main loop does; modal
  // editors and lists take theirs from the same script.
  void run() {
    zEvent ev;
    while (!st.exhausted() && zEQ.get(ev)) {
      if (ev.kind == platform::EV_KEY) {
        channel_grid.process_event(ev);
      } else {
        const int r = channel_grid.scroll(ev, zEQ.buttons());
        if (r == -4 || r == -2) channel_grid.process_event(ev);
      }
    }
  }
  void press(int code, int times = 1) {
    for (int i = 0; i < times; ++i) key(code);
    run();
  }
  // Typed into the cell's editor, ended by the key.
  void enter(const std::string& typed, int end = key::Enter) {
    keys(typed);
    key(end);
    run();
  }
  void at(int column, int channel) {
    channel_grid.column = column;
    channel_grid.cursor = channel - 1;
    channel_grid.update_cursor();
  }
  std::string row(int r) { return text(r, 0, 79); }
  // The first row's channel number and the cursor channel.
  int shown_top() { return std::stoi(text(12, 0, 3)); }
};

TEST_F(GridTest, TitleHeadersAndLines) {
  channels.chan[0].rx_freq = 146.52;
  channels.chan[0].tx_freq = 146.52;
  channels.chan[0].tone_type = 1;
  channels.chan[0].ctcss_dec = 13;
  channels.chan[1].tx_inhibit = 1;
  channels.chan[1].tone_type = 2;
  channels.chan[1].dcs_dec = 1;
  channels.chan[1].sig_code = 10;
  channels.chan[1].enabled = 0;
  groups({30, 10});
  EXPECT_EQ(text(8, 0, 80), "GROUP 1    ( 30 Channels)                                       0 Channels Left ");
  EXPECT_EQ(text(11, 0, 80), "Ch# Receive   Transmit    Tag    RX TX Type   Dec   Enc  X L LO C TOT Out  I G  ");
  EXPECT_EQ(row(12), "  1 146.52000 146.52000 CH-001    - -  CTCSS 100.0   Off \xFB H L2 -  \xFB  ---- - - ");
  EXPECT_EQ(row(13), "  2 134.00000 ---.----- CH-002    - -  DCS     023   Off \xFB H L2 -  \xFB  ---- - 0 ");
  EXPECT_EQ(attr(12, 0), channel_atr[1]);
  EXPECT_EQ(attr(13, 0), channel_atr[3]);
  EXPECT_EQ(attr(8, 0), main_atr[3]);
  EXPECT_EQ(d().cursor_row(), 12);
  EXPECT_EQ(d().cursor_col(), 1);
  // The scroll bar in column 79.
  EXPECT_EQ(d().at(12, 79).ch, 0x18);
  EXPECT_EQ(d().at(23, 79).ch, 0x19);

  // The two-tone form names its column otherwise.
  option.subcpu = 1;
  channel_grid.title();
  EXPECT_EQ(text(9, 74, 6), " A 2  ");
  EXPECT_EQ(text(11, 74, 6), " I N  ");
}

TEST_F(GridTest, PageDownAndCtrlEndInAGroupOfTwenty) {
  groups({20, 20});
  at(1, 10);
  press(key::PgDn);
  EXPECT_EQ(shown_top(), 9);
  EXPECT_EQ(text(23, 0, 3), " 20");
  EXPECT_EQ(channel_grid.cursor, 19);
  EXPECT_EQ(d().cursor_row(), 23);
  press(key::PgDn);
  EXPECT_EQ(channel_grid.top, 9);
  EXPECT_EQ(channel_grid.cursor, 19);

  // Channels 8-19 on screen: Ctrl+End scrolls to 9-20, column 16.
  channel_grid.top = 8;
  channel_grid.cursor = 10;
  channel_grid.draw_page();
  press(key::CtrlEnd);
  EXPECT_EQ(shown_top(), 9);
  EXPECT_EQ(channel_grid.cursor, 19);
  EXPECT_EQ(channel_grid.column, 16);
  EXPECT_EQ(d().cursor_col(), 77);

  // PgUp goes back by 11 lines; Ctrl+Home to the group's first channel.
  press(key::PgUp);
  EXPECT_EQ(shown_top(), 1);
  EXPECT_EQ(channel_grid.cursor, 8);
  channel_grid.column = 1;
  press(key::CtrlHome);
  EXPECT_EQ(channel_grid.cursor, 0);
  EXPECT_EQ(channel_grid.column, 0);
}

TEST_F(GridTest, CursorStaysInsideTheGroupAndScrollsByLines) {
  groups({20, 20}, 1);  // channels 21-40
  EXPECT_EQ(shown_top(), 21);
  EXPECT_EQ(channel_grid.cursor, 20);
  press(key::Up);
  EXPECT_EQ(channel_grid.cursor, 20);
  press(key::Down, 11);
  EXPECT_EQ(channel_grid.cursor, 31);
  EXPECT_EQ(shown_top(), 21);
  press(key::Down);  // past the last row: one line of scrolling
  EXPECT_EQ(shown_top(), 22);
  EXPECT_EQ(text(23, 0, 3), " 33");
  press(key::Down, 10);
  EXPECT_EQ(channel_grid.cursor, 39);
  press(key::Down);
  EXPECT_EQ(channel_grid.cursor, 39);
  press(key::Up, 12);
  EXPECT_EQ(shown_top(), 28);
  EXPECT_EQ(text(12, 0, 3), " 28");
  // Columns stop at both ends.
  press(key::Left);
  EXPECT_EQ(channel_grid.column, 0);
  press(key::End);
  press(key::Right);
  EXPECT_EQ(channel_grid.column, 16);
}

TEST_F(GridTest, SpaceOnTheChannelNumber) {
  groups({40});
  at(0, 1);
  press(key::Space);
  EXPECT_EQ(channels.chan[0].enabled, 1);
  EXPECT_EQ(data_edited, 1);
  at(0, 2);
  press(key::Space);
  EXPECT_EQ(channels.chan[1].enabled, 0);
  EXPECT_EQ(attr(13, 5), channel_atr[3]);
  press(key::Space);
  EXPECT_EQ(channels.chan[1].enabled, 1);
}

TEST_F(GridTest, ReceiveFrequencyIsClampedAndBringsTheSplit) {
  misc.split = 45.0;
  groups({40});
  at(1, 3);
  keys("1");
  key(key::CtrlEnd);  // the rest of the field cleared
  key(key::Enter);
  run();
  const Channel& c = channels.chan[2];
  EXPECT_DOUBLE_EQ(c.rx_freq, 134.0);
  EXPECT_DOUBLE_EQ(c.tx_freq, 174.0);  // 134.0 + 45.0, clamped to the band
  EXPECT_EQ(row(14).substr(0, 24), "  3 134.00000 174.00000 ");

  // A frequency off the grid goes up to the nearer grid; Down moves on.
  misc.split = 0.0;
  enter("146.5331", key::Down);
  EXPECT_DOUBLE_EQ(c.rx_freq, 146.535);
  EXPECT_EQ(c.rx_step2, 0);
  EXPECT_EQ(channel_grid.cursor, 3);
  // The transmit column: only the transmit frequency.
  at(2, 3);
  enter("150.00625");
  EXPECT_DOUBLE_EQ(c.tx_freq, 150.00625);
  EXPECT_EQ(c.tx_step2, 1);
  EXPECT_DOUBLE_EQ(c.rx_freq, 146.535);

  // Near a harmonic of the processor clock the channel gets the clock
  // shift; the fine-tuning values come from the transmit frequency.
  channels.fine_bound[0] = 134, channels.fine_bound[1] = 174;
  channels.fine_code[0] = 0x5A;
  at(1, 3);
  enter("143.1818");  // 160 x 894886.25 Hz, put on the 5 kHz grid: 143.185
  EXPECT_DOUBLE_EQ(c.rx_freq, 143.185);
  EXPECT_EQ(c.rx_shift, 1);
  EXPECT_EQ(c.tx_shift, 0);
  EXPECT_EQ(c.fine_low, 2);
  EXPECT_EQ(c.fine_mid, 3);
  EXPECT_EQ(c.fine_high, 1);
}

// Esc in a frequency cell, at once or after typing, leaves the whole
// channel as it was: a receive cell does not bring the split back onto a
// transmit frequency typed before.
TEST_F(GridTest, EscInAFrequencyCellLeavesTheChannel) {
  misc.split = 0.0;
  groups({40});
  at(2, 1);
  keys("150");
  key(key::CtrlEnd);
  key(key::Enter);
  run();
  ASSERT_DOUBLE_EQ(channels.chan[0].tx_freq, 150.0);
  struct Case {
    int column;
    const char* typed;
  };
  const Case cases[] = {{1, ""}, {1, "160"}, {2, ""}, {2, "170"}};
  for (const Case& k : cases) {
    const Channel before = channels.chan[0];
    at(k.column, 1);
    keys(k.typed);
    if (!*k.typed) key(key::Esc);  // Esc as the key that opens the editor
    key(key::Esc);
    run();
    const Channel& c = channels.chan[0];
    const auto held = [](const Channel& x) {
      return std::tuple(x.rx_freq, x.tx_freq, x.rx_step2, x.tx_step2, x.rx_shift, x.tx_shift, x.fine_low, x.fine_mid,
                        x.fine_high);
    };
    EXPECT_EQ(held(c), held(before)) << "column " << k.column << " typed " << k.typed;
    EXPECT_DOUBLE_EQ(c.tx_freq, 150.0);
    EXPECT_EQ(row(12).substr(0, 24), "  1 134.00000 150.00000 ");
  }
}

TEST_F(GridTest, TagSmallFieldsAndTransmitInhibit) {
  groups({40});
  at(3, 5);
  keys("rpt-a");
  key(key::CtrlEnd);
  key(key::Enter);
  run();
  EXPECT_STREQ(channels.chan[4].tag, "RPT-A   ");
  EXPECT_EQ(text(16, 24, 8), "RPT-A   ");

  struct Case {
    int column;
    std::int16_t Channel::*field;
    int presses, value;
  };
  const Case cases[] = {
      {2, &Channel::tx_inhibit, 1, 1}, {4, &Channel::ps_rx, 1, 1},      {5, &Channel::ps_tx, 3, 1},
      {6, &Channel::tone_type, 2, 2},  {9, &Channel::x_flag, 1, 0},     {10, &Channel::power_low, 1, 1},
      {11, &Channel::low_level, 2, 0}, {12, &Channel::scan_list, 3, 3}, {13, &Channel::tot, 2, 1},
      {14, &Channel::lockout, 2, 2},   {15, &Channel::ani, 1, 1},
  };
  for (const Case& k : cases) {
    at(k.column, 6);
    press(key::Space, k.presses);
    EXPECT_EQ(channels.chan[5].*k.field, k.value) << "column " << k.column;
  }
  EXPECT_EQ(row(17), "  6 134.00000 ---.----- CH-006    \xFB \xFB  DCS     Off   Off - L L3 B  \xFB  BTLO \xFB - ");
  // A character that means nothing in the column changes nothing.
  at(9, 7);
  press(pc_key('x'));
  EXPECT_EQ(channels.chan[6].x_flag, 1);
}

TEST_F(GridTest, DisabledChannelCannotBeEdited) {
  groups({40});
  channels.chan[3].enabled = 0;
  at(1, 4);
  keys("1");
  snap();
  key(key::Enter);  // acknowledges the notice
  run();
  EXPECT_EQ(shot(0, 9, 22, 32), "Channel is disabled, please move");
  EXPECT_DOUBLE_EQ(channels.chan[3].rx_freq, 134.0);
  EXPECT_EQ(data_edited, 0);
  EXPECT_FALSE(st.beeps.empty());  // the chirp

  // A key without a character: the chirp alone on an enabled channel.
  st.beeps.clear();
  at(4, 5);
  press(key::F5);
  EXPECT_EQ(st.beeps.size(), 2u);
  // The right button does nothing on a disabled channel.
  at(0, 1);
  st.mouse(platform::M_RIGHT_PRESS, 15, 34);
  run();
  EXPECT_EQ(channels.chan[3].ps_rx, 0);
  EXPECT_EQ(channel_grid.cursor, 3);
  EXPECT_EQ(channel_grid.column, 4);
}

TEST_F(GridTest, MouseLeftMovesRightActs) {
  groups({40});
  st.mouse(platform::M_LEFT_PRESS, 14, 35);  // channel 3, power save RX
  run();
  EXPECT_EQ(channel_grid.cursor, 2);
  EXPECT_EQ(channel_grid.column, 4);
  EXPECT_EQ(channels.chan[2].ps_rx, 0);
  st.mouse(platform::M_RIGHT_PRESS, 14, 36);
  run();
  EXPECT_EQ(channel_grid.column, 5);
  EXPECT_EQ(channels.chan[2].ps_tx, 1);
  // The receive cell ignores the mouse; channel 1's Ch# cell stays.
  st.mouse(platform::M_RIGHT_PRESS, 14, 6);
  st.mouse(platform::M_RIGHT_PRESS, 12, 0);
  run();
  EXPECT_DOUBLE_EQ(channels.chan[2].rx_freq, 134.0);
  EXPECT_EQ(channels.chan[0].enabled, 1);
  EXPECT_EQ(channel_grid.column, 0);
}

TEST_F(GridTest, DcsComplementBothWays) {
  groups({40});
  Channel& c = channels.chan[0];
  c.tone_type = 2;
  c.dcs_dec = 1;  // 023
  channel_grid.disp_chan(0);
  at(7, 1);
  press(key::F3);
  EXPECT_EQ(text(12, 47, 3), "047");
  press(key::F3);
  EXPECT_EQ(text(12, 47, 3), "023");
  // F3 in another column is a key the grid does not use.
  at(6, 1);
  press(key::F3);
  EXPECT_EQ(c.dcs_dec, 1);
  EXPECT_FALSE(st.beeps.empty());
}

TEST_F(GridTest, DecodeListCopiesToAnEncodeThatIsOff) {
  groups({40});
  Channel& c = channels.chan[0];
  c.tone_type = 1;
  at(7, 1);
  key(key::Space);
  snap();
  for (int i = 0; i < 13; ++i) key(key::Down);
  key(key::Enter);
  run();
  EXPECT_EQ(shot(0, 9, 47, 5), "CTCSS");
  EXPECT_EQ(shot(0, 10, 47, 5), "  Off");
  EXPECT_EQ(c.ctcss_dec, 13);
  EXPECT_EQ(c.ctcss_enc, 13);
  EXPECT_EQ(text(12, 39, 18), "CTCSS 100.0 100.0 ");
  EXPECT_EQ(text(10, 39, 9), "SUB AUDIO");  // the list is gone

  // Esc in the decode list: the encode still follows.
  c.ctcss_enc = 0;
  key(key::Space);
  key(key::Esc);
  run();
  EXPECT_EQ(c.ctcss_enc, 13);
  // The encode list does not touch the decode; DCS has its own list.
  c.tone_type = 2;
  at(8, 1);
  key(key::Space);
  snap();
  key(key::Down);
  key(key::Enter);
  run();
  EXPECT_EQ(shot(1, 9, 52, 3), "DCS");
  EXPECT_EQ(c.dcs_enc, 1);
  EXPECT_EQ(c.dcs_dec, 0);
}

TEST_F(GridTest, NextCodeSkipsUndefinedCodes) {
  groups({40});
  for (int k : {1, 2, 5}) std::memcpy(signal_params.page_codes[k - 1], "123", 4);
  at(16, 1);
  const int expected[] = {1, 2, 5, 0};
  for (int v : expected) {
    press(key::Space);
    EXPECT_EQ(channels.chan[0].sig_code, v);
  }
  EXPECT_TRUE(st.beeps.empty());
  EXPECT_EQ(text(12, 77, 1), "-");

  // None defined: it stays 0 and beeps at 1800 Hz.
  signal_params = SignalParams();
  press(key::Space);
  EXPECT_EQ(channels.chan[0].sig_code, 0);
  ASSERT_EQ(st.beeps.size(), 1u);
  EXPECT_EQ(st.beeps[0].first, 1800);

  // The two-tone form: a first byte of 0 is an empty entry.
  option.subcpu = 1;
  for (auto& code : signal_params.page_codes) std::memset(code, 0, sizeof code);
  signal_params.page_codes[3][0] = 2;
  press(key::Space);
  EXPECT_EQ(channels.chan[0].sig_code, 4);
  press(key::Space);
  EXPECT_EQ(channels.chan[0].sig_code, 0);
}

TEST_F(GridTest, ScrollBarOnlyForGroupsOverTwelve) {
  groups({12, 14});
  channel_grid.vsb->set(50);
  press(key::PgDn);
  EXPECT_EQ(channel_grid.vsb->position(), 50);  // never set for 12 channels

  channel_grid.inc_group();  // channels 13-26
  EXPECT_EQ(shown_top(), 13);
  // A click on the down arrow scrolls by one line, the thumb follows.
  st.mouse(platform::M_LEFT_PRESS, 23, 79);
  run();
  EXPECT_EQ(shown_top(), 14);
  EXPECT_EQ(channel_grid.vsb->position(), 50);
  st.mouse(platform::M_LEFT_PRESS, 12, 79);
  run();
  EXPECT_EQ(shown_top(), 13);
  // A click at the end of the track: the last page.
  st.mouse(platform::M_LEFT_PRESS, 22, 79);
  run();
  EXPECT_EQ(shown_top(), 15);
  EXPECT_EQ(channel_grid.cursor, 14);

  // In a group of 13 the thumb does not move the page.
  groups({13});
  st.mouse(platform::M_LEFT_PRESS, 22, 79);
  run();
  EXPECT_EQ(shown_top(), 1);
  press(key::PgDn);
  EXPECT_EQ(shown_top(), 2);
  EXPECT_EQ(channel_grid.vsb->position(), 100);
}

TEST_F(GridTest, HelpOnTheCursorColumn) {
  groups({40});
  at(7, 1);
  channel_grid.help();
  EXPECT_EQ(help.last_topic, 307);
  at(16, 1);
  channel_grid.help();
  EXPECT_EQ(help.last_topic, 316);
}

}  // namespace
