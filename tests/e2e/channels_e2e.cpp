// The channel grid of the built program on a data file with known channel
// records: the lines on rows 12 to 23, edits in place, the next group and a
// group allocation made on the Channel Allocations page.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "harness.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;

namespace {

constexpr int RECORDS = 210;

// The VHF default file (40 channels at 134 MHz, tags CH-001...) with groups
// of 12 and 5 channels, all enabled but channel 5, channel 1 the radio's
// example record and channel 2 receive-only on DCS 023 with paging code 5.
std::string write_channel_file(const e2e::TempDir& dir) {
  std::vector<unsigned char> f = e2e::default_data_file("DEFAULTV.K52");
  EXPECT_EQ(f.size(), 2056u);
  if (f.size() != 2056u) return {};
  for (int g = 0; g < 9; ++g) f[96 + g] = 0;
  f[96] = 12, f[97] = 5;
  for (int i = 46; i <= 50; ++i) f[i] = 0;
  f[46] = 0x08;  // channel 5 disabled
  const std::array<unsigned char, 16> example = {0x04, 0x9A, 0x00, 0x00, 0x31, 0x1A, 0x00, 0x00,
                                                 0x19, 0x24, 0x0C, 0x0C, 0xA4, 0x64, 0x78, 0x72};
  std::copy(example.begin(), example.end(), f.begin() + RECORDS);
  unsigned char* ch2 = f.data() + RECORDS + 16;
  ch2[0] |= 0x08;     // transmit inhibited
  ch2[1] |= 0x0D;     // decode on, DCS
  ch2[10] = 0x00;     // index 1: 023
  ch2[2] = 0x10 | 4;  // code 5
  return e2e::write_data_file(dir, "chans.k52", f);
}

// A channel as the default file has it.
std::string plain(int n) {
  char b[100];
  std::snprintf(b, sizeof b,
                "%3d 134.00000 134.00000 CH-%03d    - -  ----- ----- ----- \u221A H L2 -  \u221A  ---- - - ", n, n);
  return b;
}

std::string line(const Pty& p, int row) { return p.text(row, 0, 79); }

TEST(ChannelsE2E, GridShowsTheFileAndEditsInPlace) {
  e2e::TempDir dir;
  ASSERT_FALSE(write_channel_file(dir).empty());
  Pty p({TQ58_BINARY, "chans.k52"}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Channels Left")) << p.dump();
  p.wait_quiet();

  EXPECT_EQ(p.text(8, 0, 80), "GROUP 1    ( 12 Channels)                                      23 Channels Left ");
  EXPECT_EQ(p.text(11, 0, 80), "Ch# Receive   Transmit    Tag    RX TX Type   Dec   Enc  X L LO C TOT Out  I G  ");
  EXPECT_EQ(line(p, 12), "  1 146.52000 146.52000 CH-001    - -  CTCSS 100.0 100.0 \u221A H L2 -  \u221A  ---- - - ");
  EXPECT_EQ(line(p, 13), "  2 134.00000 ---.----- CH-002    - -  DCS     023   Off \u221A H L2 -  \u221A  ---- - 5 ");
  for (int n = 3; n <= 12; ++n) EXPECT_EQ(line(p, 11 + n), plain(n)) << n;
  EXPECT_NE(p.fg(16, 5), p.fg(15, 5));  // channel 5 in the disabled colour
  EXPECT_EQ(p.cursor_row(), 12);
  EXPECT_EQ(p.cursor_col(), 1);

  // Channel 3: a receive frequency, a tag, a CTCSS tone from the list.
  p.send(keys::Down);
  p.send(keys::Down);
  p.send(keys::Right);
  p.send("146.52");
  p.send(keys::CtrlEnd);
  p.send(keys::Enter);
  p.send(keys::Right);
  p.send(keys::Right);
  p.send("base");
  p.send(keys::CtrlEnd);
  p.send(keys::Enter);
  for (int i = 0; i < 3; ++i) p.send(keys::Right);
  p.send(" ");  // Type: CTCSS
  p.send(keys::Right);
  p.send(" ");  // the decode list
  ASSERT_TRUE(p.wait_for_text("CTCSS")) << p.dump();
  for (int i = 0; i < 13; ++i) p.send(keys::Down);
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return line(p, 14).find("100.0 100.0") != std::string::npos; })) << p.dump();
  EXPECT_EQ(line(p, 14), "  3 146.52000 146.52000 BASE      - -  CTCSS 100.0 100.0 \u221A H L2 -  \u221A  ---- - - ");
  EXPECT_EQ(p.text(10, 39, 9), "SUB AUDIO");  // the list is gone

  // Space on the Ch# cell disables channel 3, and again enables it.
  const e2e::Color enabled = p.fg(14, 5);
  p.send(keys::Home);
  p.send(" ");
  ASSERT_TRUE(p.wait_until([&] { return p.fg(14, 5) != enabled; })) << p.dump();
  EXPECT_EQ(p.fg(14, 5), p.fg(16, 5));
  p.send(" ");
  ASSERT_TRUE(p.wait_until([&] { return p.fg(14, 5) == enabled; })) << p.dump();

  // Typing on the disabled channel 5 tells how to enable it.
  p.send(keys::Down);
  p.send(keys::Down);
  p.send(keys::Right);
  p.send("1");
  ASSERT_TRUE(p.wait_for_text("Channel is disabled, please move")) << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Channel is disabled"); })) << p.dump();
  EXPECT_EQ(line(p, 16), plain(5));

  // The mouse: a left click moves the cursor, a right click acts as Space.
  p.click(15, 34);  // channel 4, power save RX
  ASSERT_TRUE(p.wait_until([&] { return p.cursor_row() == 15 && p.cursor_col() == 34; })) << p.dump();
  EXPECT_EQ(p.text(15, 34, 1), "-");
  p.click(15, 36, true);  // power save TX
  ASSERT_TRUE(p.wait_until([&] { return p.text(15, 36, 1) == "\u221A"; })) << p.dump();
  EXPECT_EQ(p.text(15, 34, 1), "-");

  // F2: the next group, channels 13-17.
  p.send(keys::F2);
  ASSERT_TRUE(p.wait_for_text("GROUP 2")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(8, 0, 26), "GROUP 2    (  5 Channels) ");
  for (int n = 13; n <= 17; ++n) EXPECT_EQ(line(p, n - 1), plain(n)) << n;
  EXPECT_EQ(line(p, 17), std::string(79, ' '));

  // Channel Allocations: group 1 down to 8 channels; the grid opens on it.
  p.send(e2e::alt('a'));
  ASSERT_TRUE(p.wait_for_text("Channel Allocations")) << p.dump();
  p.send("c");
  ASSERT_TRUE(p.wait_for_text("Priority/ZEK")) << p.dump();
  p.send(keys::Enter);
  p.send(keys::CtrlEnd);
  p.send("8");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text("(27 left)")) << p.dump();
  p.send_esc();
  ASSERT_TRUE(p.wait_until([&] { return p.contains("GROUP 1    (  8 Channels)"); })) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(8, 0, 80), "GROUP 1    (  8 Channels)                                      27 Channels Left ");
  EXPECT_EQ(line(p, 19), plain(8));
  EXPECT_EQ(line(p, 20), std::string(79, ' '));

  // 13 channels allocated: TX Clock Shift is the scrolling list; Enter
  // toggles the grid's cursor channel.
  p.send(e2e::alt('a'));
  ASSERT_TRUE(p.wait_for_text("Channel Allocations")) << p.dump();
  p.send("t");
  ASSERT_TRUE(p.wait_for_text("TX CLK Shift")) << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text(" Ch  1:  \u221A ")) << p.dump();
  EXPECT_TRUE(p.contains("F1 for Help    <ENTER> to Toggle"));
  p.send_esc();
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("TX CLK Shift"); })) << p.dump();
  EXPECT_EQ(line(p, 12), "  1 146.52000 146.52000 CH-001    - -  CTCSS 100.0 100.0 \u221A H L2 -  \u221A  ---- - - ");

  EXPECT_EQ(e2e::quit_without_saving(p), "");
}

// A transmit frequency typed, then Esc twice in the receive cell: the
// channel keeps both frequencies.
TEST(ChannelsE2E, EscInTheReceiveCellKeepsTheTransmitFrequency) {
  e2e::TempDir dir;
  ASSERT_FALSE(write_channel_file(dir).empty());
  Pty p({TQ58_BINARY, "chans.k52"}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Channels Left")) << p.dump();
  p.wait_quiet();
  p.send(keys::Down);
  p.send(keys::Down);  // channel 3, 134.00000 both ways
  p.send(keys::Right);
  p.send(keys::Right);
  p.send("150.00000");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return line(p, 14).substr(0, 24) == "  3 134.00000 150.00000 "; })) << p.dump();
  p.send(keys::Left);
  p.send_esc();
  p.send_esc();
  p.send(keys::Right);  // a key after the editor, so the line is drawn by now
  ASSERT_TRUE(p.wait_until([&] { return p.cursor_row() == 14 && p.cursor_col() == 14; })) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(line(p, 14).substr(0, 24), "  3 134.00000 150.00000 ") << p.dump();
  EXPECT_EQ(e2e::quit_without_saving(p), "");
}

// 102 channels: PgDn to the end of the RX clock shift list leaves the bar
// on channel 101, the last that can be chosen there, and Enter toggles it
// without the list jumping back; nor does Enter on channel 102.
TEST(ChannelsE2E, PageDownToTheEndOfTheRxClockShiftList) {
  e2e::TempDir dir;
  std::vector<unsigned char> f = e2e::default_data_file("DEFAULTV.K52");
  ASSERT_EQ(f.size(), 2056u);
  f[0x11] &= static_cast<unsigned char>(~0x04);  // Extend EEPROM: 2048 bytes, 102 channels
  // One group of all channels, in the extension's copy of the counts.
  for (int g = 0; g < 9; ++g) f[1026 + g] = 0;
  f[1026] = 102;
  e2e::write_data_file(dir, "big.k52", f);
  Pty p({TQ58_BINARY, "big.k52"}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("GROUP 1    (102 Channels)")) << p.dump();
  p.wait_quiet();
  p.send(e2e::alt('a'));
  ASSERT_TRUE(p.wait_for_text("Channel Allocations")) << p.dump();
  p.send("r");
  ASSERT_TRUE(p.wait_for_text("RX CLK Shift")) << p.dump();
  for (int i = 0; i < 10; ++i) p.send(keys::PgDn);
  ASSERT_TRUE(p.wait_for_text(" Ch102:")) << p.dump();
  p.wait_quiet();
  const e2e::Color bar = p.bg(20, 30), plain_row = p.bg(19, 30);
  EXPECT_NE(bar, plain_row) << "the bar on channel 101\n" << p.dump();
  EXPECT_EQ(p.text(20, 30, 7), " Ch101:");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text(" Ch101:  \u221A")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(10, 30, 7), " Ch 91:") << "the list stays at its end\n" << p.dump();
  EXPECT_EQ(p.bg(20, 30), bar);
  // Down to channel 102, which cannot be chosen here: Enter leaves the bar
  // on it and the list at its end.
  p.send(keys::Down);
  ASSERT_TRUE(p.wait_until([&] { return p.bg(21, 30) == bar; })) << p.dump();
  p.send(keys::Enter);
  p.send(keys::Up);
  ASSERT_TRUE(p.wait_until([&] { return p.bg(20, 30) == bar; })) << p.dump();
  EXPECT_EQ(p.text(10, 30, 7), " Ch 91:") << p.dump();
  EXPECT_EQ(p.text(21, 30, 10), " Ch102:  -");
  p.send_esc();
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("RX CLK Shift"); })) << p.dump();
  EXPECT_EQ(e2e::quit_without_saving(p), "");
}

}  // namespace
