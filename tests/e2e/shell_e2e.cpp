// The built program in a real terminal: start, header, usage notice,
// Configure and quitting.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;

namespace {

using e2e::clean_env;

TEST(ShellE2E, StartsInAnEmptyDirectoryOnTheFullMainScreen) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("TQ58 for KR-52 -- v 2.10")) << p.dump();
  // The title can arrive before the rest of the screen is drawn, so the fixed cells below are read
  // only once the output has gone quiet.
  p.wait_quiet();
  // The arguments of text are row, column and length, counted from 0; the blanks inside the
  // expected string count too, so a menu name shifted by one column fails.
  EXPECT_EQ(p.text(0, 0, 50), " Files  Common  Signalling  Help  Radio  ChAnnel  ");
  EXPECT_EQ(p.text(2, 25, 24), "TQ58 for KR-52 -- v 2.10");
  EXPECT_EQ(p.text(5, 0, 11), "Clock Index");
  EXPECT_EQ(p.text(4, 55, 9), "Privilege");
  EXPECT_EQ(p.text(4, 66, 6), "Dealer");
  EXPECT_EQ(p.text(5, 66, 12), "DEFAULTV.K52");  // the shipped default data
  EXPECT_EQ(p.text(6, 66, 4), "COM1");
  EXPECT_EQ(p.text(7, 66, 4), "LPT1");
  EXPECT_EQ(p.text(24, 0, 71), "F1 for Help   F2 for Next Group   F3 for DCS Complement   F10 for Menus");
  // Column 72 holds the first colon of the clock (70 and 71 are the hour), so the check holds at
  // any time of day.
  EXPECT_NE(p.text(0, 72, 1), " ");  // the clock, hh:mm:ss from column 70
  // A first start writes the Mono configuration.
  std::vector<unsigned char> cfg = e2e::read_bytes(dir.file("TQ58.CFG"));
  // read_bytes gives an empty vector for a file that cannot be read, so this stops the test on a
  // missing file too, before the bytes are indexed.
  ASSERT_EQ(cfg.size(), 62u);
  EXPECT_EQ(cfg[0], 1);
  EXPECT_EQ(cfg[1], 0);
  // Nothing was edited, so Ctrl+F1 ends the program at once, without the question about saving.
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

TEST(ShellE2E, ComPortSwitchShowsInTheHeader) {
  e2e::TempDir dir;
  // One switch is given in lower case and one in upper case, though the usage text lists both in
  // lower case.
  Pty p({TQ58_BINARY, "-c2", "-L2"}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(6, 66, 4), "COM2");
  EXPECT_EQ(p.text(7, 66, 4), "LPT2");
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(), 0);
}

TEST(ShellE2E, BadOptionShowsTheUsageNoticeAndExitsWithOne) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY, "-x"}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("***   Bad Option   ***")) << p.dump();
  EXPECT_TRUE(p.contains("tq58 [<datafl>] [-h/?] [-m] [-c<n>] [-l<n>]"));
  EXPECT_TRUE(p.contains("Press any key"));
  // The notice stands in place of the main screen, and the key sent next ends the program rather
  // than going on to it.
  EXPECT_FALSE(p.contains("Clock Index"));
  p.send("a");
  EXPECT_EQ(p.exit_status(), 1);
  EXPECT_EQ(p.restore_problems(), "");
}

// A command line that ends in the usage box leaves the directory as it was:
// no TQ58.CFG written.
TEST(ShellE2E, UsageBoxKeepsItsSwitchesAndWritesNoConfiguration) {
  const struct {
    const char* arg;
    const char* line;  // above the usage text; "" for none
  } cases[] = {
      {"-x", "***   Bad Option   ***"}, {"-c9", "***   Bad COM port   ***"}, {"-h", ""}, {"/?", ""}, {"-?", ""}};
  for (const auto& c : cases) {
    // Each case gets a new directory, so a TQ58.CFG written in one cannot be taken for another's.
    e2e::TempDir dir;
    Pty p({TQ58_BINARY, c.arg}, clean_env(dir), dir.path());
    ASSERT_TRUE(p.wait_for_text("Press any key")) << c.arg << "\n" << p.dump();
    EXPECT_TRUE(p.contains("tq58 [<datafl>] [-h/?] [-m] [-c<n>] [-l<n>]")) << c.arg;
    // An empty line means the usage text was asked for, not caused by a mistake, so there is no
    // message to look for; the exit status is 1 all the same.
    if (*c.line) {
      EXPECT_TRUE(p.contains(c.line)) << c.arg;
    }
    p.send("a");
    EXPECT_EQ(p.exit_status(), 1) << c.arg;
    EXPECT_EQ(p.restore_problems(), "") << c.arg;
    EXPECT_TRUE(e2e::read_bytes(dir.file("TQ58.CFG")).empty()) << c.arg << ": TQ58.CFG written";
  }
}

TEST(ShellE2E, TooLongFileNameIsRefused) {
  e2e::TempDir dir;
  // The parentheses matter: they make one argument of 76 letters n, where braces would make a
  // two-character string.
  Pty p({TQ58_BINARY, std::string(76, 'n')}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Data file name too long")) << p.dump();
  p.send("a");
  EXPECT_EQ(p.exit_status(), 1);
}

TEST(ShellE2E, ConfigureTogglesThePalette) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  // Two cells sampled under Mono, the background of the key line and a foreground in the header,
  // to compare with the same cells after the switch.
  const e2e::Color mono_bg = p.bg_rgb(24, 0), mono_fg = p.fg_rgb(4, 0);
  p.send(keys::F10);
  ASSERT_TRUE(p.wait_for_text("Configure")) << p.dump();
  p.send("c");
  ASSERT_TRUE(p.wait_for_text("VDU Type  Mono")) << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text("VDU Type  Color")) << p.dump();
  p.send_esc();
  // Waits for both the new background and the main screen's text, since either alone could be seen
  // while the page is still closing.
  ASSERT_TRUE(p.wait_until([&] { return p.bg_rgb(24, 0) != mono_bg && p.contains("Clock Index"); })) << p.dump();
  p.wait_quiet();
  EXPECT_NE(p.fg_rgb(4, 0), mono_fg);
  std::vector<unsigned char> cfg = e2e::read_bytes(dir.file("TQ58.CFG"));
  ASSERT_EQ(cfg.size(), 62u);
  // Byte 0 is 0 for Color, where a first start writes 1 for Mono.
  EXPECT_EQ(cfg[0], 0);
  EXPECT_EQ(cfg[3], 0x71);  // main_atr normal colour of the Color palette
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(), 0);
}

TEST(ShellE2E, ExitThroughTheMenuLeavesACleanTerminal) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  // Ctrl+C and SIGINT are Ctrl-Break: they close a menu or page, never the
  // program.
  p.send(keys::CtrlC);
  // No menu is open yet, so neither the key nor the signal has anything to close; that F10 still
  // opens the menu shows the program lived through both.
  p.kill(SIGINT);
  p.send(keys::F10);
  ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
  p.send(keys::CtrlC);
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Open File"); })) << p.dump();
  p.wait_quiet();
  EXPECT_FALSE(p.exited());
  EXPECT_EQ(p.text(2, 25, 24), "TQ58 for KR-52 -- v 2.10");
  p.send(keys::F10);
  ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
  p.send(keys::Up);  // from Open File round to EXit
  // This text belongs to the EXit line, so Enter is sent only once the bar has got there.
  ASSERT_TRUE(p.wait_for_text("Return to DOS")) << p.dump();
  p.send(keys::Enter);
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

TEST(ShellE2E, ManufacturerPassword) {
  e2e::TempDir dir;
  struct {
    const char* typed;
    // Both strings are 12 characters, the width compared below; the blanks after Dealer show that
    // nothing else stands in those cells.
    const char* privilege;
  } cases[] = {{"kr52", "Manufacturer"}, {"kr53", "Dealer      "}};
  for (const auto& c : cases) {
    Pty p({TQ58_BINARY, "-m"}, clean_env(dir), dir.path());
    // A wrong password does not end the program: the second case reaches the main screen as well,
    // with the Dealer privilege.
    ASSERT_TRUE(p.wait_for_text("Enter password")) << p.dump();
    p.send(c.typed);
    // One dot for each of the four typed characters; waiting for them makes sure the whole word
    // was taken before Enter.
    ASSERT_TRUE(p.wait_for_text("Enter password \u00b7\u00b7\u00b7\u00b7")) << p.dump();
    p.send(keys::Enter);
    ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
    p.wait_quiet();
    EXPECT_EQ(p.text(4, 66, 12), c.privilege);
    p.send(keys::CtrlF1);
    EXPECT_EQ(p.exit_status(), 0);
  }
}

TEST(ShellE2E, StandardInputNotATerminal) {
  e2e::TempDir dir;
  e2e::PipedResult r = e2e::run_piped({TQ58_BINARY}, clean_env(dir), dir.path());
  // Status 2 stands for a terminal that cannot be used, here and in the next test; a bad command
  // line gives 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not a terminal"), std::string::npos) << r.err;
}

// A terminal that cannot place the cursor would get an unreadable screen.
TEST(ShellE2E, TerminalWithoutCursorAddressingIsRefused) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir, "dumb"), dir.path());
  ASSERT_TRUE(p.wait_for_text("cannot place the cursor")) << p.dump();
  // No key is sent first: unlike the usage notice, this message does not wait for one.
  EXPECT_EQ(p.exit_status(), 2);
  EXPECT_FALSE(p.contains("Files"));
  EXPECT_EQ(p.restore_problems(), "");
}

TEST(ShellE2E, MalformedSettingsLineIsReportedOnce) {
  e2e::TempDir dir;
  {
    // The inner block closes the stream, so the settings are on disk before the program starts.
    // The first line is well formed and the second lacks its equals sign, hence the 2 in the
    // message.
    std::ofstream ini(dir.file("tq58.ini"));
    ini << "com1 = /dev/null\nprinter lpt1\n";
  }
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("tq58.ini:2: not \"key = value\", line ignored")) << p.dump();
  p.send("a");
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(), 0);
}

// The Linux console has no alternate screen: what the program drew stays
// unless it clears it, so after quitting (or the usage notice) the screen is
// blank with the prompt at the top. Its keys: F1-F5 as ESC [ [ A-E, Shift+F9
// as F19.
TEST(ShellE2E, LinuxConsoleIsLeftClean) {
  e2e::TempDir dir;
  const std::vector<std::string> env = clean_env(dir, "linux");
  {
    Pty p({TQ58_BINARY}, env, dir.path());
    ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
    p.send("\x1b[[A");  // F1 (the console's own string): the grid column's help
    ASSERT_TRUE(p.wait_for_text("HELP")) << p.dump();
    p.send("\x1b");
    // Keeps the lone Esc apart from the Shift+F9 string, which begins with the same byte and could
    // otherwise be read together with it.
    p.pump(100);
    p.send("\x1b[33~");  // Shift+F9: the memory dump
    ASSERT_TRUE(p.wait_for_text("Address $000 - $0ff")) << p.dump();
    p.send_esc();
    p.send(keys::F10);
    ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
    p.send("x");
    EXPECT_EQ(p.exit_status(), 0);
    // Takes in what the program wrote last as it ended, so the checks below see the final screen.
    p.pump(50);
    EXPECT_FALSE(p.alt_screen());
    // Every row must be exactly 80 blanks, so a single character left anywhere fails.
    for (int r = 0; r < p.rows(); ++r) EXPECT_EQ(p.row(r), std::string(80, ' ')) << r << "\n" << p.dump();
    EXPECT_EQ(p.cursor_row(), 0);
    EXPECT_EQ(p.restore_problems(), "");
  }
  {
    // The same for the other way out, where the program ends from the usage notice without having
    // shown the main screen.
    Pty p({TQ58_BINARY, "-x"}, env, dir.path());
    ASSERT_TRUE(p.wait_for_text("Bad Option")) << p.dump();
    p.send("a");
    EXPECT_EQ(p.exit_status(), 1);
    p.pump(50);
    EXPECT_FALSE(p.contains("Bad Option")) << p.dump();
    EXPECT_EQ(p.restore_problems(), "");
  }
}

}  // namespace
