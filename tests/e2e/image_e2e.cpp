// The built program on a data file with known bytes: the status header and
// the Hardware and Option pages read back from the terminal, and the
// Signalling menu in its two-tone form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_pages.h"
#include "harness.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;

namespace {

// The UHF default file with Sub CPU "2Tone" and serial number 98765*.
std::string write_radio_file(const e2e::TempDir& dir) {
  std::vector<unsigned char> f = e2e::default_data_file("defaultu.k52");
  EXPECT_EQ(f.size(), 2056u);
  if (f.size() != 2056u) return {};
  f[0x11] &= static_cast<unsigned char>(~0x01);                   // a sub CPU is fitted
  f[0x10] = static_cast<unsigned char>((f[0x10] & 0xF0) | 0x01);  // ... the two-tone one
  f[0x3FC] = 0x98;
  f[0x3FF] = 0x76;
  f[0x3FE] = 0x5E;
  return e2e::write_data_file(dir, "radio.k52", f);
}

// A row of the screen that holds both texts.
bool line_has(const Pty& p, const std::string& a, const std::string& b) {
  for (int r = 1; r < 24; ++r) {
    std::string row = p.row(r);
    if (row.find(a) != std::string::npos && row.find(b) != std::string::npos) return true;
  }
  return false;
}

// A page of the Common menu, chosen by its hot key, until `shows` is on screen.
void open_page(Pty& p, const char* hot, const char* shows) {
  e2e::open_command(p, 'c', "Hardware dependent data", hot, shows);
}

using e2e::close_page;

TEST(ImageE2E, KnownDataFileShowsInTheHeaderPagesAndMenus) {
  e2e::TempDir dir;
  ASSERT_FALSE(write_radio_file(dir).empty());
  Pty p({TQ58_BINARY, "radio.k52"}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();

  // Status header.
  EXPECT_EQ(p.text(4, 12, 8), "98765*  ");
  EXPECT_EQ(p.text(6, 12, 3), "UHF");
  EXPECT_EQ(p.text(4, 39, 11), "10,12.5kHz ");
  EXPECT_EQ(p.text(5, 39, 7), "44.3MHz");
  EXPECT_EQ(p.text(6, 39, 8), "12.80MHz");
  EXPECT_EQ(p.text(5, 66, 9), "radio.k52");

  // Common -> Hardware, then Common -> Option.
  open_page(p, "h", "Hardware Parameters");
  EXPECT_TRUE(line_has(p, "Freq Band", "UHF")) << p.dump();
  EXPECT_TRUE(line_has(p, "Chan Spacing", "10,12.5kHz")) << p.dump();
  close_page(p, "Hardware Parameters");
  open_page(p, "o", "Sub CPU");
  EXPECT_TRUE(line_has(p, "Sub CPU", "2Tone")) << p.dump();
  close_page(p, "Sub CPU");

  // Signalling in its two-tone form: 2Tone and 2Tone Table have their hot
  // letters in the hot-key colour, Paging Code is disabled and has none.
  p.send(e2e::alt('s'));
  ASSERT_TRUE(p.wait_for_text("ANI Timing and Code")) << p.dump();
  p.wait_quiet();
  // The pull-down stands under " Signalling" (column 15); items from row 2,
  // texts from column 17.
  EXPECT_EQ(p.text(5, 17, 11), "Paging Code");
  EXPECT_EQ(p.text(6, 17, 5), "2Tone");
  e2e::Color hot = p.fg(3, 17);     // 'D' of DTMF, allowed
  e2e::Color normal = p.fg(3, 18);  // 'T'
  EXPECT_NE(hot, normal);
  EXPECT_EQ(p.fg(6, 17), hot);  // '2' of 2Tone: allowed
  EXPECT_EQ(p.fg(7, 18), hot);  // 'T' of 2Tone Table (second character)
  EXPECT_NE(p.fg(5, 17), hot);  // 'P' of Paging Code: disabled
  // The Paging Code hot key does nothing; Esc closes the menu.
  p.send("p");
  p.wait_quiet();
  EXPECT_TRUE(p.contains("ANI Timing and Code"));
  p.send_esc();
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

TEST(ImageE2E, MouseDragOpensAPageAndTypedValuesAreClamped) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();

  // Press on " Common" (column 8 of the bar), drag down the pull-down to
  // Scanning (its third item, screen row 4) and let go there.
  p.mouse_press(0, 9);
  ASSERT_TRUE(p.wait_for_text("Hardware dependent data")) << p.dump();
  for (int r = 1; r <= 4; ++r) p.mouse_drag(r, 10);
  p.wait_quiet();
  EXPECT_TRUE(p.contains("Scanning options")) << p.dump();
  p.mouse_release(4, 10);
  ASSERT_TRUE(p.wait_for_text("Scan Parameters")) << p.dump();
  EXPECT_TRUE(line_has(p, "Dual Watch Timer", "1500 msecs")) << p.dump();
  // A click on the line cycles its value; a right press leaves the page.
  p.click(5, 24);
  ASSERT_TRUE(p.wait_until([&] { return line_has(p, "Dual Watch Timer", "1750 msecs"); })) << p.dump();
  p.mouse_press(5, 24, true);
  p.mouse_release(5, 24, true);
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Scan Parameters"); })) << p.dump();

  // Option page, SQ Threshold (a dealer may set it): typing 15 stores 12.
  open_page(p, "o", "SQ Threshold");
  p.send("s");
  p.send("15");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return line_has(p, "SQ Threshold", "12"); })) << p.dump();
  close_page(p, "SQ Threshold");

  // The edits count: quitting asks first.
  EXPECT_EQ(e2e::quit_without_saving(p), "");
}

}  // namespace

namespace {

// The image keeps 13 bits of the step-1 divider: the manufacturer's Ref
// XTAL is held at 8191 steps of 5 kHz, on the page and in the header.
TEST(ImageE2E, RefXtalIsHeldAtWhatTheRadioCanTake) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY, "-m"}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Enter password")) << p.dump();
  p.send("kr52");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  open_page(p, "h", "Hardware Parameters");
  p.send(keys::Down);
  p.send(keys::Enter);
  p.send("50.00");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return line_has(p, "Ref XTAL", "40.95MHz"); })) << p.dump();
  close_page(p, "Hardware Parameters");
  ASSERT_TRUE(p.wait_until([&] { return p.text(6, 39, 8) == "40.95MHz"; })) << p.dump();
  p.send(keys::CtrlF1);
  ASSERT_TRUE(p.wait_for_text("Quit without saving?")) << p.dump();
  p.send(keys::Enter);
  EXPECT_EQ(p.exit_status(), 0);
}

}  // namespace
