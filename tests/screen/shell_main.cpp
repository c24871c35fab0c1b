#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "objects/objects.h"
#include "platform/keys.h"
#include "platform/serial.h"
#include "screens/channel_grid.h"
#include "screens/radio.h"
#include "shell/cmdline.h"
#include "shell/config.h"
#include "shell/reset.h"
#include "shell/screen.h"
#include "shell/tq58.h"
#include "state/globals.h"
#include "state/password.h"
#include "state/settings.h"
#include "support/files.h"
#include "support/scripted.h"
#include "ui/toolkit/zscreen.h"

namespace fs = std::filesystem;

namespace {

// Keeps a copy of the screen as it stood before each scripted event, that
// is, what the user saw when pressing the key.
class SnapTerminal : public ScriptedTerminal {
 public:
  bool wait_input(int timeout_ms, std::vector<platform::Event>& out) override {
    if (!script.empty() && !script.front().is_pause) snaps.push_back(platform::display());
    return ScriptedTerminal::wait_input(timeout_ms, out);
  }
  std::vector<platform::Display> snaps;
};

// Time moves on by a millisecond at every look, so the calibration's
// counting loop ends as it does on a real clock.
class SteppingClock : public FakeClock {
 public:
  std::int64_t now_ms() override { return now_++; }
};

class ShellMain : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    snap.clock = &sclock;
    platform::set_terminal(&snap);
    platform::set_clock(&sclock);
    ASSERT_TRUE(cwd_.ok());
    reset_program_state();
    display_type = 1;
    apply_palette(1);
    set_settings(IniSettings());
    write_default_file();
  }
  void TearDown() override {
    display_type = 1;
    apply_palette(1);
    reset_program_state();
    ScreenTest::TearDown();
  }
  // The default data file the first call loads, from the objects' defaults.
  static void write_default_file() {
    unsigned char image[IMAGE_SIZE] = {};
    format(image);
    unsigned char split[SPLIT_BYTES];
    split_to_bytes(misc.split, split);
    std::ofstream out("DEFAULTV.K52", std::ios::binary);
    out.write(reinterpret_cast<const char*>(image), IMAGE_SIZE);
    out.write(reinterpret_cast<const char*>(split), SPLIT_BYTES);
  }
  // The UHF default file from the objects as they are, without a split.
  static void write_uhf_default_file() {
    unsigned char image[IMAGE_SIZE] = {};
    format(image);
    std::ofstream out("defaultu.k52", std::ios::binary);
    out.write(reinterpret_cast<const char*>(image), IMAGE_SIZE);
    out.write("\0\0\0\0\0\0\0\0", SPLIT_BYTES);
  }
  static std::vector<unsigned char> cfg_file() {
    std::ifstream in("TQ58.CFG", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<unsigned char> cfg_bytes(int type) {
    std::vector<unsigned char> b{static_cast<unsigned char>(type), 0};
    for (const auto& set : palettes[type]) b.insert(b.end(), set, set + 5);
    return b;
  }
  // The row of snapshot s that holds text, or -1.
  int find_row(std::size_t s, const std::string& text) {
    for (int r = 0; r < platform::Display::ROWS; ++r)
      if (snap.snaps.at(s).row_text(r).find(text) != std::string::npos) return r;
    return -1;
  }
  const platform::Display& at(std::size_t s) { return snap.snaps.at(s); }

  SnapTerminal snap;
  SteppingClock sclock;
  testfiles::TempCwd cwd_{"tq58shell"};
};

TEST_F(ShellMain, BuiltScreen) {
  snap.key(key::CtrlF1);
  EXPECT_EQ(tq58(), 1);
  ASSERT_EQ(snap.snaps.size(), 1u);
  const platform::Display& s = at(0);

  EXPECT_EQ(s.text(0, 0, 50), " Files  Common  Signalling  Help  Radio  ChAnnel  ");
  EXPECT_EQ(s.attr(0, 2), menu_atr[1]);
  EXPECT_EQ(s.attr(0, 1), menu_atr[4]);  // the hot F
  EXPECT_EQ(s.attr(0, 70), menu1_atr[1]);
  EXPECT_TRUE(std::isdigit(s.at(0, 70).ch));

  EXPECT_EQ(s.text(2, 25, 24), "TQ58 for KR-52 -- v 2.10");
  EXPECT_EQ(s.attr(2, 25), main_atr[2]);

  struct {
    int row, col;
    const char* label;
  } labels[] = {{4, 0, "Serial No"}, {5, 0, "Clock Index"}, {6, 0, "Freq Band"}, {4, 28, "Spacing"},
                {5, 28, "First IF"}, {6, 28, "Ref XTAL"},   {7, 28, "Split"},    {4, 55, "Privilege"},
                {5, 55, "File"},     {6, 55, "COM Port"},   {7, 55, "Printer"}};
  for (const auto& l : labels) {
    EXPECT_EQ(s.text(l.row, l.col, int(std::strlen(l.label))), l.label);
    EXPECT_EQ(s.attr(l.row, l.col), main_atr[1]) << l.label;
  }

  EXPECT_GT(count_10ms, 0);
  const std::string index = std::to_string(count_10ms);
  EXPECT_EQ(s.text(5, 12, int(index.size())), index);
  struct {
    int row, col;
    const char* value;
  } values[] = {{4, 66, "Dealer"}, {5, 66, "DEFAULTV.K52  "}, {6, 66, "COM1"}, {7, 66, "LPT1"}};
  for (const auto& v : values) {
    EXPECT_EQ(s.text(v.row, v.col, int(std::strlen(v.value))), v.value);
    EXPECT_EQ(s.attr(v.row, v.col), main_atr[4]) << v.value;
  }
  EXPECT_EQ(s.attr(5, 12), main_atr[4]);
  // Shown in its own case; the name itself is kept.
  EXPECT_STREQ(curr_file, "DEFAULTV.K52");

  EXPECT_EQ(s.text(24, 0, 71), help_line);
  EXPECT_EQ(s.attr(24, 0), msg_atr[1]);
  EXPECT_EQ(s.attr(24, 79), msg_atr[1]);

  // Torn down: the whole screen white on black.
  EXPECT_EQ(d().row_text(2), std::string(80, ' '));
  EXPECT_EQ(attr(0, 0), 0x07u);
}

// The file's own name in its case, its end kept when it is longer than the
// field, and a newline or an escape in it (a name is anyone's choice) as
// '?', as in the file dialog: nothing else in the header moves, and the name
// itself is kept.
TEST_F(ShellMain, HeaderShowsPrivilegePortsAndTheFileName) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {{"A-Very-Long-Name.K52", "...ng-Name.K52"},
                        {"A\nb\x1b[2J\t.K52", "A?b?[2J?.K52  "},
                        {"Radios/Unit7.K52", "Unit7.K52     "},
                        {"Radios/Fourteen-Chars", "Fourteen-Chars"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    reset_program_state();
    snap.snaps.clear();
    privilege = 1;
    com_port = 3;
    lpt = 1;
    std::strcpy(curr_file, c.name);
    if (fs::path(c.name).has_parent_path()) fs::create_directories(fs::path(c.name).parent_path());
    fs::copy_file("DEFAULTV.K52", curr_file);
    snap.key(key::CtrlF1);
    EXPECT_EQ(tq58(), 1);
    EXPECT_EQ(at(0).text(4, 66, 12), "Manufacturer");
    EXPECT_EQ(at(0).text(6, 55, 15), "COM Port   COM4");
    EXPECT_EQ(at(0).text(7, 66, 4), "LPT2");
    EXPECT_EQ(at(0).text(5, 66, 14), c.shown);
    EXPECT_EQ(at(0).text(6, 0, 9), "Freq Band");  // nothing spilled over
    EXPECT_STREQ(curr_file, c.name);
  }
}

TEST_F(ShellMain, MissingDataFileShowsNoneAfterItsNotice) {
  fs::remove("DEFAULTV.K52");
  std::strcpy(curr_file, "missing.k52");
  snap.keys({key::Enter, key::CtrlF1});  // the notice, then quit
  EXPECT_EQ(tq58(), 1);
  EXPECT_GE(find_row(0, "Problem opening file"), 0);
  EXPECT_STREQ(curr_file, "<NONE>");
  EXPECT_EQ(at(1).text(5, 66, 14), "<NONE>        ");
}

TEST_F(ShellMain, FilesCursorSkipsSeparators) {
  snap.keys({key::F10, key::Down, key::Down, key::Down, key::Esc, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  // Pull-down at row 1: item i on screen row 1 + i, its text from column 2.
  const int rows[] = {2, 3, 5, 7};  // Open File, Save File, Print, Configure
  const char* comments[] = {"Retrieve screen data from disk", "Save screen data to disk", "Print Parameters",
                            "Configure TQ58"};
  for (int i = 0; i < 4; ++i) {
    const platform::Display& s = at(1 + i);
    EXPECT_EQ(s.attr(rows[i], 3), menu_atr[2]) << i;
    for (int r : {4, 6, 8}) EXPECT_NE(s.attr(r, 3), menu_atr[2]) << "separator " << r;
    EXPECT_EQ(s.text(24, 0, int(std::strlen(comments[i]))), comments[i]);
  }
  // Closed again: the help line is back.
  EXPECT_EQ(at(5).text(24, 0, 71), help_line);
}

TEST_F(ShellMain, HelpLineComesBackAfterAMenuOpenedAfterAMouseMove) {
  // A plain mouse move leaves the message line alone; a pull-down opened
  // after it still gives the help line back when it closes.
  snap.mouse(platform::M_MOVE, 12, 40);
  snap.keys({key::F10, key::Esc, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(at(3).text(24, 0, 71), help_line);
}

TEST_F(ShellMain, SignallingVariantFollowsSubCpu) {
  apply_palette(0);  // Color: disabled items differ from normal ones
  snap.key(key::CtrlF1);
  ASSERT_EQ(tq58(), 1);  // the first call loads the data
  struct {
    int subcpu;
    bool paging, two_tone;
  } cases[] = {{0, true, false}, {1, false, true}, {2, true, false}};
  for (const auto& c : cases) {
    option.subcpu = static_cast<std::int16_t>(c.subcpu);
    snap.snaps.clear();
    snap.keys({key::AltS, key::Esc, key::CtrlF1});
    ASSERT_EQ(tq58(), 1);
    const platform::Display& s = at(1);
    // Signalling's frame at column 15; item i on row 1 + i, text from column 17.
    ASSERT_EQ(s.text(5, 17, 11), "Paging Code");
    ASSERT_EQ(s.text(6, 17, 5), "2Tone");
    auto shown = [&](bool allowed) { return allowed ? menu_atr[1] : menu_atr[3]; };
    EXPECT_EQ(s.attr(5, 18), shown(c.paging)) << c.subcpu;
    EXPECT_EQ(s.attr(6, 18), shown(c.two_tone)) << c.subcpu;
    EXPECT_EQ(s.attr(7, 20), shown(c.two_tone)) << c.subcpu;
    EXPECT_EQ(s.attr(2, 18), menu_atr[2]);  // ANI current in both
  }
}

TEST_F(ShellMain, SubCpuChangeOnTheOptionPageRebuildsWithTheOtherVariant) {
  privilege = 1;
  apply_palette(0);
  snap.keys({key::AltC, pc_key('o'), pc_key('u'), key::Esc});
  EXPECT_EQ(tq58(), 0);  // rebuild
  EXPECT_EQ(option.subcpu, 1);
  EXPECT_EQ(cpu_chg, 0);
  snap.snaps.clear();
  snap.keys({key::AltS, key::Esc, key::CtrlF1, pc_key('y')});  // the page edited the data
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(at(1).attr(5, 18), menu_atr[3]);  // Paging Code disabled
  EXPECT_EQ(at(1).attr(6, 18), menu_atr[1]);  // 2Tone allowed
}

TEST_F(ShellMain, BandChangeReloadsThatBandsDefaultFileOnce) {
  // The UHF default file of this directory carries a serial number of its own.
  reset_program_state();
  hardware.band = 1;
  hardware.set_defaults(1);
  std::strcpy(mkt.serial, "424242");
  write_uhf_default_file();
  reset_program_state();

  // Hardware, Freq Band, confirm, leave the page.
  snap.keys({key::AltC, key::Enter, key::Enter, key::Enter, key::Esc, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(hardware.band, 1);
  EXPECT_EQ(band_xchg, 0);
  EXPECT_STREQ(curr_file, "defaultu.k52");
  EXPECT_STREQ(mkt.serial, "424242");
  EXPECT_EQ(at(5).text(4, 12, 6), "424242");

  // Again, without changing the band: nothing is read.
  std::strcpy(mkt.serial, "777777");
  snap.keys({key::AltC, key::Enter, key::Esc, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  EXPECT_STREQ(mkt.serial, "777777");
}

// A band's default file of the other signalling form: the screen is rebuilt
// at once, so the Signalling menu offers that form's pages.
TEST_F(ShellMain, BandChangeToAFileOfTheOtherSignallingFormRebuilds) {
  apply_palette(0);
  reset_program_state();
  hardware.band = 1;
  hardware.set_defaults(1);
  option.subcpu = 1;
  write_uhf_default_file();
  reset_program_state();

  snap.keys({key::AltC, key::Enter, key::Enter, key::Enter, key::Esc});
  EXPECT_EQ(tq58(), 0);  // rebuild
  EXPECT_EQ(option.subcpu, 1);
  EXPECT_EQ(cpu_chg, 0);
  snap.snaps.clear();
  snap.keys({key::AltS, key::Esc, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(at(1).attr(5, 18), menu_atr[3]);  // Paging Code disabled
  EXPECT_EQ(at(1).attr(6, 18), menu_atr[1]);  // 2Tone allowed
}

// Radio, Upload from the menu: the radio's channels are on the grid before
// the closing notice, which stands over them.
TEST_F(ShellMain, UploadShowsTheRadiosChannelsUnderItsClosingNotice) {
  // The radio: the default data with a tag on channel 5 (grid row 16).
  std::strcpy(channels.chan[4].tag, "RADIO");
  unsigned char radio[IMAGE_SIZE] = {};
  format(radio);
  const std::string radio_line = channel_line(channels.chan[4], 5);
  reset_program_state();
  const std::string own_line = channel_line(channels.chan[4], 5);
  ASSERT_NE(radio_line, own_line);

  platform::FakeSerialPort port;
  port.clock = &sclock;
  // A radio of 1024 bytes: header, length, block 0, the data, the BCC;
  // then the byte that answers our 06h.
  std::vector<unsigned char> frame(4 + 1024 + 2);
  frame[0] = 0x22, frame[1] = 0x04, frame[2] = 0x02, frame[3] = 0x00;
  std::copy(radio, radio + 1024, frame.begin() + 4);
  unsigned sum = 0;
  for (int i = 0; i < 4 + 1024; ++i) sum += frame[i];
  frame[4 + 1024] = static_cast<unsigned char>(sum);
  frame[4 + 1024 + 1] = 0x06;
  port.play(frame);
  set_radio_port(&port);
  IniSettings s;
  s.upload_history.clear();
  set_settings(s);

  snap.keys({key::AltR, pc_key('u'), key::Space});
  snap.pause(3000);  // the transfer, then the pause of the done mark
  snap.keys({key::Space, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  set_radio_port(nullptr);

  std::size_t notice = snap.snaps.size();
  for (std::size_t i = 0; i < snap.snaps.size(); ++i)
    if (find_row(i, "Upload is completed") >= 0) notice = i;
  ASSERT_LT(notice, snap.snaps.size());
  EXPECT_EQ(at(0).text(16, 0, 79), own_line);
  EXPECT_EQ(at(notice).text(16, 0, 79), radio_line);
}

TEST_F(ShellMain, QuitAsksOnlyWithUnsavedData) {
  // EXit through the menu with nothing edited: no question.
  snap.keys({key::F10, pc_key('x')});
  EXPECT_EQ(tq58(), 1);

  data_edited = 1;
  snap.snaps.clear();
  snap.keys({key::CtrlF1, pc_key('n'), key::F10, pc_key('x'), pc_key('y')});
  EXPECT_EQ(tq58(), 1);
  const int row = find_row(1, "Data changed,");
  ASSERT_GE(row, 8);
  EXPECT_GE(find_row(1, "Quit without saving?"), row + 1);
  EXPECT_EQ(find_row(2, "Data changed,"), -1);  // "n": back to the main screen
  EXPECT_GE(find_row(4, "Data changed,"), 8);   // EXit asks too; "y" quits
}

TEST_F(ShellMain, HelpRequestsOnMenuItems) {
  snap.keys({key::F10, key::Right, key::F1,  // Hardware: topic 7
             key::F10, key::Up, key::F1,     // EXit: none
             key::AltH, key::F1,             // Info: none
             key::AltH, key::Down, key::F1,  // Other: none
             key::AltC, key::Up, key::F1,    // MIscellaneous: 13
             key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(help.requests, 2);
  EXPECT_EQ(help.last_topic, 13);

  help = HelpRecorder();
  snap.keys({key::F10, key::Right, key::F1, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(help.requests, 1);
  EXPECT_EQ(help.last_topic, 7);

  // Help, Other: the general topic.
  help = HelpRecorder();
  snap.keys({key::AltH, key::Down, key::Enter, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(help.last_topic, 1);
}

// Each command of the menus runs its own page: the page's title is on the
// screen while it is open, and leaving it redraws the main screen.
TEST_F(ShellMain, CommandsOpenTheirPages) {
  struct {
    int menu;
    char hot;
    const char* shown;
  } cases[] = {{key::AltC, 'h', "[Hardware Parameters]"},
               {key::AltC, 'o', "[Option]"},
               {key::AltC, 's', "[Scan Parameters]"},
               {key::AltC, 'p', "[Power Saving]"},
               {key::AltC, 'f', "[Front Panel]"},
               {key::AltC, 'm', "[Marketing Parameters]"},
               {key::AltC, 'i', "[Miscellaneous]"},
               {key::AltF, 'c', "[Configuration]"},
               {key::AltH, 'i', "Programming software for the"}};
  for (const auto& c : cases) {
    snap.snaps.clear();
    snap.keys({c.menu, pc_key(c.hot), key::Esc, key::CtrlF1});
    ASSERT_EQ(tq58(), 1) << c.shown;
    EXPECT_GE(find_row(2, c.shown), 3) << c.shown;
    EXPECT_EQ(find_row(3, c.shown), -1) << c.shown;
    EXPECT_EQ(at(3).text(24, 0, 71), help_line) << c.shown;
  }
}

// The Signalling commands of both variants open their pages.
TEST_F(ShellMain, SignallingCommandsOpenTheirPages) {
  struct {
    int subcpu;
    char hot;
    const char* shown;
  } cases[] = {{0, 'a', "[ANI Setting]"}, {0, 'd', "[DTMF Setting]"},      {0, 'c', "[DTMF Code]"},
               {0, 'p', "[Paging Code]"}, {1, 'a', "[ANI Setting]"},       {1, 'd', "[DTMF Setting]"},
               {1, 'c', "[DTMF Code]"},   {1, '2', "[2 Tone Parameters]"}, {1, 't', " 2 TONE EDIT "}};
  for (const auto& c : cases) {
    option.subcpu = static_cast<std::int16_t>(c.subcpu);
    snap.snaps.clear();
    snap.keys({key::AltS, pc_key(c.hot), key::Esc, key::CtrlF1});
    ASSERT_EQ(tq58(), 1) << c.shown;
    EXPECT_GE(find_row(2, c.shown), 3) << c.shown;
    EXPECT_EQ(find_row(3, c.shown), -1) << c.shown;
  }
}

TEST_F(ShellMain, AboutBox) {
  snap.keys({key::AltH, key::Enter, key::Space, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  const int row = find_row(2, "Programming software for the");
  ASSERT_GE(row, 9);
  EXPECT_NE(at(2).row_text(row - 2).find("TQ58 for KR-52 -- v 2.10"), std::string::npos);
  EXPECT_EQ(find_row(3, "Programming software"), -1);  // gone after the key
}

TEST_F(ShellMain, ConfigureOnceSwitchesToColorAndRebuilds) {
  read_config();
  ASSERT_EQ(cfg_file(), cfg_bytes(1));
  snap.keys({key::F10, pc_key('c'), key::Enter, key::Esc});
  EXPECT_EQ(tq58(), 0);  // rebuild
  const int title = find_row(2, "Configuration");
  EXPECT_EQ(title, 8);
  EXPECT_GE(find_row(2, "VDU Type  Mono  "), 9);
  EXPECT_GE(find_row(3, "VDU Type  Color "), 9);
  EXPECT_EQ(find_row(2, "Configure Screen Colors"), 24);
  EXPECT_EQ(cfg_file(), cfg_bytes(0));
  EXPECT_EQ(display_type, 0);

  // The rebuilt screen is in colour.
  snap.snaps.clear();
  snap.key(key::CtrlF1);
  EXPECT_EQ(tq58(), 1);
  EXPECT_EQ(at(0).attr(4, 0), 0x71u);
  EXPECT_EQ(at(0).attr(24, 0), 0x4Fu);
  EXPECT_EQ(at(0).attr(0, 2), 0x31u);
}

TEST_F(ShellMain, ConfigureTwiceWritesNothing) {
  // A hand-made colour in the file.
  std::vector<unsigned char> made = cfg_bytes(1);
  made[2 + 5 * 9 + 1] = 0x5A;
  {
    std::ofstream out("TQ58.CFG", std::ios::binary);
    out.write(reinterpret_cast<const char*>(made.data()), std::streamsize(made.size()));
  }
  read_config();
  ASSERT_EQ(menu1_atr[1], 0x5A);
  snap.keys({key::F10, pc_key('c'), key::Enter, key::F1, key::Space, key::Enter, key::Esc, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);  // no rebuild
  EXPECT_EQ(cfg_file(), made);
  EXPECT_EQ(display_type, 1);
  EXPECT_EQ(menu1_atr[1], palettes[1][9][1]);  // the preset replaced the hand-made set
}

TEST_F(ShellMain, ConfigurePorts) {
  snap.keys({key::F10, pc_key('c'), key::Down, key::Enter, key::Down, key::Enter, key::Esc, key::F10, pc_key('c'),
             key::Down, key::Enter, key::Enter, key::Enter, key::Esc, key::CtrlF1});
  EXPECT_EQ(tq58(), 1);
  // After the first visit the header shows the new ports.
  EXPECT_EQ(at(7).text(6, 66, 4), "COM2");
  EXPECT_EQ(at(7).text(7, 66, 4), "LPT2");
  EXPECT_GE(find_row(5, "COM Port  COM2"), 9);
  EXPECT_EQ(com_port, 0);  // four steps: back where it started
  EXPECT_EQ(lpt, 1);
  EXPECT_FALSE(fs::exists("TQ58.CFG"));  // ports are not stored
}

TEST_F(ShellMain, UsageNotice) {
  // The box's frame at row 3, column 3; its text one cell in, line by line
  // with the indentation of each line.
  const char* const lines[] = {"                 ***   Bad COM port   ***",
                               "",
                               "tq58 [<datafl>] [-h/?] [-m] [-c<n>] [-l<n>]",
                               "",
                               "     <datafl> : Specifies data file to load",
                               "     /path/x.K52 : Data file by full path",
                               "     -? or -h: Gets this message",
                               "     -m : Specify manufacturer privilege",
                               "     -c : Specify COM port to use",
                               "     -l : Specify LPT port to use",
                               "",
                               "                Press any key"};
  snap.key(pc_key('a'));
  show_usage(USAGE_BAD_PORT);
  const platform::Display& s = at(0);
  EXPECT_EQ(s.at(3, 3).ch, 0xDA);  // single line: warning_atr's frame style
  EXPECT_EQ(s.attr(3, 3), warning_atr[1]);
  EXPECT_EQ(s.text(3, 0, 3), "   ");
  int row = 4;
  for (const char* line : lines) {
    const std::string want = std::string(line) + std::string(43 - std::strlen(line), ' ');
    EXPECT_EQ(s.text(row, 5, 43), want) << row;
    EXPECT_EQ(s.attr(row, 5), warning_atr[1]) << row;
    ++row;
  }
  EXPECT_EQ(s.at(row, 3).ch, 0xC0);  // the bottom frame right after the last line

  // -h: the usage text alone, from the box's first line.
  snap.snaps.clear();
  snap.key(pc_key('a'));
  show_usage(USAGE_HELP);
  EXPECT_EQ(at(0).text(4, 5, 43), lines[2]);
  EXPECT_EQ(at(0).text(12, 5, int(std::strlen(lines[10]))), lines[10]);
}

TEST_F(ShellMain, PasswordPrompt) {
  struct {
    std::string typed;
    int result;
  } cases[] = {{"kr52", 0}, {"KR52", 0}, {"KR52x", -1}, {"KR5", -1}, {"", -1}};
  for (const auto& c : cases) {
    d().clear(0x07);
    scr::move(0, 0);
    snap.snaps.clear();
    snap.text(c.typed);
    snap.mouse(platform::M_LEFT_PRESS, 5, 5);  // not a key: ignored
    snap.key(key::Enter);
    EXPECT_EQ(get_password(), c.result) << c.typed;
    EXPECT_EQ(d().text(0, 0, 15), "Enter password ");
    EXPECT_EQ(d().text(0, 15, int(c.typed.size()) + 1), std::string(c.typed.size(), '\xFA') + " ");
  }
  // Backspace is a key like any other.
  snap.text("KR53");
  snap.keys({key::Backspace, pc_key('2'), key::Enter});
  EXPECT_EQ(get_password(), -1);
}

}  // namespace
