// The built program on data files with known signalling bytes: the ANI,
// DTMF Code and Paging Code pages in the paging form, the 2 Tone table in
// the two-tone form, and edits that are still there when a page reopens.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_pages.h"
#include "harness.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;

namespace {

struct Bytes {
  int at;
  std::vector<unsigned char> bytes;
};

// The UHF default file with the given bytes put in.
std::string write_radio_file(const e2e::TempDir& dir, const std::vector<Bytes>& changes) {
  std::ifstream in(std::string(TQ58_BINARY_DIR) + "/share/tq58/defaultu.k52", std::ios::binary);
  std::vector<unsigned char> f{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(f.size(), 2056u);
  if (f.size() != 2056u) return {};
  for (const Bytes& c : changes)
    for (std::size_t i = 0; i < c.bytes.size(); ++i) f[static_cast<std::size_t>(c.at) + i] = c.bytes[i];
  std::string path = dir.file("radio.k52");
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  return path;
}

void start(Pty& p) {
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
}

// A command of the Signalling menu by its hot letter, until `shows` is on
// the screen.
void open_signal(Pty& p, const char* hot, const char* shows) {
  e2e::open_command(p, 's', "ANI Timing and Code", hot, shows);
}

using e2e::close_page;

// Page rows: line i on screen row 7 + i, labels from column 22.
std::string page_line(const Pty& p, int line, int len) { return p.text(7 + line, 22, len); }

TEST(SignalE2E, PagingFormCodesShowOnTheirPagesAndEditsStay) {
  e2e::TempDir dir;
  ASSERT_FALSE(write_radio_file(dir,
                                {
                                    {0x11, {0x0F}},                             // no sub CPU: the paging form
                                    {0x56, {0x41, 0x23, 0x40, 0, 0, 0, 0, 0}},  // ANI 1234
                                    {0x6E, {0x4E, 0xFA, 0xD0}},                 // DTMF 1 *#AD
                                    {0xBE, {0x11, 0x23}},                       // PAGE 1 123 DEC
                                    {0xD0, {0x04, 0x56}},                       // PAGE 0 456
                                })
                   .empty());
  Pty p({TQ58_BINARY, "radio.k52"}, e2e::clean_env(dir), dir.path());
  start(p);

  open_signal(p, "a", "ANI Setting");
  EXPECT_EQ(page_line(p, 4, 31), "ANI Code        1234-----------") << p.dump();
  close_page(p, "ANI Setting");

  open_signal(p, "c", "DTMF 10");
  EXPECT_EQ(page_line(p, 1, 26), "DTMF  1    *#AD-----------") << p.dump();
  EXPECT_EQ(page_line(p, 2, 26), "DTMF  2    ---------------") << p.dump();
  close_page(p, "DTMF 10");

  open_signal(p, "p", "PAGE  0");
  EXPECT_EQ(page_line(p, 1, 18), "PAGE  1    123 DEC") << p.dump();
  EXPECT_EQ(page_line(p, 2, 18), "PAGE  2    ---    ") << p.dump();
  EXPECT_EQ(page_line(p, 10, 18), "PAGE  0    456    ") << p.dump();
  // PAGE  2 gets 789 typed over its dashes; Space gives it DEC.
  p.send(keys::Down);
  p.send(keys::Enter);
  p.send("789");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return page_line(p, 2, 18) == "PAGE  2    789    "; })) << p.dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_until([&] { return page_line(p, 2, 18) == "PAGE  2    789 DEC"; })) << p.dump();
  close_page(p, "PAGE  0");

  open_signal(p, "p", "PAGE  0");
  EXPECT_EQ(page_line(p, 2, 18), "PAGE  2    789 DEC") << p.dump();
  EXPECT_EQ(page_line(p, 1, 18), "PAGE  1    123 DEC") << p.dump();
  close_page(p, "PAGE  0");

  p.send(keys::CtrlF1);
  ASSERT_TRUE(p.wait_for_text("Quit without saving?")) << p.dump();
  p.send("y");
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

TEST(SignalE2E, TwoToneTableShowsGroupsAndTonesAtTheirCells) {
  e2e::TempDir dir;
  std::vector<unsigned char> codes(20, 0xFF);
  codes[0] = 0x03, codes[1] = 0x07;    // 1: MOTOROLA  1, tones 3 and 7
  codes[2] = 0xBE, codes[3] = 0xC7;    // 2: REACH GRP A, tones 0 and 9
  codes[18] = 0x0B, codes[19] = 0x0E;  // 0: MOTOROLA  2, tones 1 and 4
  ASSERT_FALSE(write_radio_file(dir,
                                {
                                    {0x10, {0x01}},  // the two-tone sub CPU
                                    {0x11, {0x0E}},
                                    {0xBE, codes},
                                })
                   .empty());
  Pty p({TQ58_BINARY, "radio.k52"}, e2e::clean_env(dir), dir.path());
  start(p);

  open_signal(p, "t", "2 TONE EDIT");
  // The box's inside starts at row 8, column 26: codes on rows 9 to 18,
  // group at column 30, tones at 43 and 51.
  EXPECT_EQ(p.text(8, 33, 22), "Group      1st     2nd") << p.dump();
  struct Row {
    int row;
    const char* label;
    const char* group;
    const char* first;
    const char* second;
  };
  const Row rows[] = {
      {9, "1", "MOTOROLA  1", " 389.0", " 483.5"},
      {10, "2", "REACH GRP A", "2704.0", "1980.0"},
      {11, "3", "    OFF    ", "------", "------"},
      {18, "0", "MOTOROLA  2", " 600.9", " 707.3"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(p.text(r.row, 27, 1), r.label) << p.dump();
    EXPECT_EQ(p.text(r.row, 30, 11), r.group) << p.dump();
    EXPECT_EQ(p.text(r.row, 43, 6), r.first) << p.dump();
    EXPECT_EQ(p.text(r.row, 51, 6), r.second) << p.dump();
  }
  // Code 3's first tone has no group: Enter does nothing there. On its
  // group cell the group list opens; MOTOROLA  1 is its second line.
  p.send(keys::Down);
  p.send(keys::Down);
  p.send(keys::Right);
  p.send(keys::Enter);
  p.wait_quiet();
  EXPECT_FALSE(p.contains("TONE GROUP")) << p.dump();
  p.send(keys::Left);
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text("TONE GROUP")) << p.dump();
  p.send(keys::Down);
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return p.text(11, 30, 11) == "MOTOROLA  1"; })) << p.dump();
  EXPECT_EQ(p.text(11, 43, 6), " 330.5") << p.dump();
  // Its second tone from the tone list: the third line is 368.5.
  p.send(keys::End);
  p.send(keys::Enter);
  // The tone menu's frame corner at row 5, column 57: its lines from row 6.
  ASSERT_TRUE(p.wait_until([&] { return p.text(6, 59, 6) == " 330.5"; })) << p.dump();
  p.send(keys::Down);
  p.send(keys::Down);
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return p.text(11, 51, 6) == " 368.5"; })) << p.dump();
  close_page(p, "2 TONE EDIT");

  open_signal(p, "t", "2 TONE EDIT");
  EXPECT_EQ(p.text(11, 30, 11), "MOTOROLA  1") << p.dump();
  EXPECT_EQ(p.text(11, 51, 6), " 368.5") << p.dump();
  close_page(p, "2 TONE EDIT");

  // The 2 Tone Parameters page of the same form.
  open_signal(p, "2", "2 Tone Parameters");
  EXPECT_EQ(page_line(p, 4, 28), "Tone Format     Standard    ") << p.dump();
  close_page(p, "2 Tone Parameters");

  p.send(keys::CtrlF1);
  ASSERT_TRUE(p.wait_for_text("Quit without saving?")) << p.dump();
  p.send("y");
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

}  // namespace
