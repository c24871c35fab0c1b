// Save and Open in the built program: the file dialog by keys and by mouse,
// the overwrite question both ways, the file name and the data in the
// status header, names without an extension, Open over edits, the upload
// history of a relative name, and a save where the user may not write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "radiosim.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// The VHF default file with the serial number given as its digit codes.
Bytes radio_file(unsigned char d0, unsigned char d1, unsigned char d2) {
  Bytes f = e2e::default_data_file("DEFAULTV.K52");
  EXPECT_EQ(f.size(), 2056u);
  if (f.size() != 2056u) return {};
  f[0x3FC] = d0;
  f[0x3FF] = d1;
  f[0x3FE] = d2;
  return f;
}

void open_dialog(Pty& p, const char* hot) {
  p.send(e2e::alt('f'));
  ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
  p.send(hot);
  ASSERT_TRUE(p.wait_for_text("<Path>")) << p.dump();
  p.wait_quiet();
}

// Types a name into the dialog's name field and presses Enter.
void enter_name(Pty& p, const std::string& name) {
  p.send(e2e::alt('n'));
  p.send(keys::Home);
  p.send(keys::CtrlEnd);
  p.send(name);
  p.send(keys::Enter);
}

// The screen row of the dialog's list (rows 10 to 17) that shows text.
int list_row(const Pty& p, const std::string& text) {
  for (int r = 10; r <= 17; ++r)
    if (p.text(r, 15, static_cast<int>(text.size())) == text) return r;
  return -1;
}

// The files of a directory in name order, the program's settings file left
// out.
std::vector<std::string> files_in(const std::string& d) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(d))
    if (e.path().filename() != "TQ58.CFG") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Ctrl+F1 with nothing unsaved: the program ends and the terminal is clean.
void quit(Pty& p) {
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(5000), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

bool gone(Pty& p, const char* text) {
  return p.wait_until([&] { return !p.contains(text); });
}

TEST(FilesE2E, SaveAskBothWaysAndOpenByKeysAndByDoubleClick) {
  e2e::TempDir dir;
  e2e::write_data_file(dir, "radio.k52", radio_file(0x98, 0x76, 0x5E));  // 98765*
  // 12345*, a group of 12 channels and channel 1 on 146.52 MHz.
  Bytes grouped = radio_file(0x12, 0x34, 0x5E);
  for (int g = 0; g < 9; ++g) grouped[96 + g] = 0;
  grouped[96] = 12;
  const unsigned char channel1[16] = {0x04, 0x9A, 0x00, 0x00, 0x31, 0x1A, 0x00, 0x00,
                                      0x19, 0x24, 0x0C, 0x0C, 0xA4, 0x64, 0x78, 0x72};
  std::copy(channel1, channel1 + 16, grouped.begin() + 210);
  e2e::write_data_file(dir, "Other.K52", grouped);
  Pty p({TQ58_BINARY, "radio.k52"}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(4, 12, 6), "98765*");

  // Save under a new name: no question, "Saved OK" for about a second.
  open_dialog(p, "s");
  EXPECT_EQ(p.text(6, 15, 6), "<Path>");
  EXPECT_EQ(p.text(7, 14, static_cast<int>(dir.path().size())), dir.path());
  EXPECT_NE(list_row(p, "Other.K52"), -1) << "the pattern *.k52 matches in any case\n" << p.dump();
  enter_name(p, "copy.k52");
  ASSERT_TRUE(p.wait_for_text("Saved OK")) << p.dump();
  ASSERT_TRUE(gone(p, "Saved OK")) << p.dump();
  EXPECT_EQ(p.text(5, 66, 8), "copy.k52");
  Bytes saved = e2e::read_bytes(dir.file("copy.k52"));
  ASSERT_EQ(saved.size(), 2056u);
  EXPECT_EQ(saved[0x3FC], 0x98);

  // Again: the question; No leaves the file as it is.
  Bytes marked = saved;
  marked[0x3FC] = 0x55;
  e2e::write_data_file(dir, "copy.k52", marked);
  open_dialog(p, "s");
  enter_name(p, "copy.k52");
  ASSERT_TRUE(p.wait_for_text("<copy.k52> exists! Overwrite?")) << p.dump();
  EXPECT_TRUE(p.contains("***   WARNING   ***"));
  p.send("n");
  ASSERT_TRUE(gone(p, "exists!")) << p.dump();
  EXPECT_EQ(e2e::read_bytes(dir.file("copy.k52")), marked);
  EXPECT_FALSE(p.contains("Saved OK"));

  // ... and Yes replaces it.
  open_dialog(p, "s");
  enter_name(p, "copy.k52");
  ASSERT_TRUE(p.wait_for_text("exists! Overwrite?")) << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text("Saved OK")) << p.dump();
  ASSERT_TRUE(gone(p, "Saved OK")) << p.dump();
  EXPECT_EQ(e2e::read_bytes(dir.file("copy.k52")), saved);
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"Other.K52", "copy.k52", "radio.k52"}))
      << "no temporary file left";

  // Open by keys: down the list to Other.K52, Enter.
  open_dialog(p, "o");
  const int other = list_row(p, "Other.K52");
  ASSERT_NE(other, -1) << p.dump();
  for (int r = 10; r < other; ++r) p.send(keys::Down);
  p.wait_quiet();
  EXPECT_EQ(p.text(10, 37, 9), "Other.K52") << "the highlighted file is the name\n" << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(gone(p, "<Path>")) << p.dump();
  ASSERT_TRUE(p.wait_until([&] { return p.text(4, 12, 6) == "12345*"; })) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(5, 66, 9), "Other.K52");
  // The grid shows the file's channels.
  EXPECT_EQ(p.text(8, 0, 26), "GROUP 1    ( 12 Channels) ") << p.dump();
  EXPECT_EQ(p.text(12, 0, 24), "  1 146.52000 146.52000 ");

  // Open by a double click on radio.k52.
  open_dialog(p, "o");
  const int radio = list_row(p, "radio.k52");
  ASSERT_NE(radio, -1) << p.dump();
  p.click(radio, 18);
  p.click(radio, 18);
  ASSERT_TRUE(gone(p, "<Path>")) << p.dump();
  ASSERT_TRUE(p.wait_until([&] { return p.text(4, 12, 6) == "98765*"; })) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(5, 66, 9), "radio.k52");
  EXPECT_EQ(p.text(12, 0, 24), "  1 134.00000 134.00000 ");
  quit(p);
}

// OK with the pattern still in the name saves nothing; a name typed without
// a dot is saved with ".K52"; Open over edits asks first, and No keeps them.
TEST(FilesE2E, SaveNamesAndOpenOverEdits) {
  e2e::TempDir dir;
  e2e::write_data_file(dir, "radio.k52", radio_file(0x98, 0x76, 0x5E));  // 98765*
  Pty p({TQ58_BINARY, "radio.k52"}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();

  open_dialog(p, "s");
  p.click(16, 32);  // OK, the name field holding "*.k52"
  p.wait_quiet();
  EXPECT_TRUE(p.contains("<Path>")) << "the dialog stays\n" << p.dump();
  enter_name(p, "CUSTOMER");
  ASSERT_TRUE(p.wait_for_text("Saved OK")) << p.dump();
  ASSERT_TRUE(gone(p, "Saved OK")) << p.dump();
  EXPECT_EQ(p.text(5, 66, 12), "CUSTOMER.K52");
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"CUSTOMER.K52", "radio.k52"}));

  // An edit (channel 1 disabled), then Open radio.k52: the question.
  p.send(keys::Home);
  p.send(" ");
  p.wait_quiet();
  open_dialog(p, "o");
  enter_name(p, "radio.k52");
  ASSERT_TRUE(p.wait_for_text("Overwrite original data")) << p.dump();
  p.send("n");
  ASSERT_TRUE(gone(p, "Overwrite original data")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(5, 66, 12), "CUSTOMER.K52") << "nothing loaded";
  p.send(keys::CtrlF1);
  ASSERT_TRUE(p.wait_for_text("Quit without saving?")) << "the edit is still unsaved\n" << p.dump();
  p.send("n");
  ASSERT_TRUE(gone(p, "Quit without saving?")) << p.dump();

  // Yes loads the file, and nothing is left unsaved.
  open_dialog(p, "o");
  enter_name(p, "radio.k52");
  ASSERT_TRUE(p.wait_for_text("Overwrite original data")) << p.dump();
  p.send("y");
  ASSERT_TRUE(p.wait_until([&] { return p.text(5, 66, 9) == "radio.k52"; })) << p.dump();
  quit(p);
}

// A relative upload history is the start directory's, also after the file
// dialog went into another directory.
TEST(FilesE2E, ARelativeUploadHistoryStaysWhereTheProgramStarted) {
  e2e::TempDir dir;
  fs::create_directory(dir.file("elsewhere"));
  e2e::write_data_file(dir, "radio.k52", radio_file(0x98, 0x76, 0x5E));
  e2e::RadioSim sim(std::string(TQ58_BINARY_DIR) + "/bin/tq58-radiosim",
                    {"send", dir.file("radio.k52"), "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  std::vector<std::string> env = e2e::clean_env(dir);
  env.push_back("TQ58_COM1=" + sim.path());
  env.push_back("TQ58_UPLOAD_HISTORY=kept");
  Pty p({TQ58_BINARY}, env, dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();

  // Into "elsewhere" by the path field, then Esc: it stays the current one.
  open_dialog(p, "o");
  p.send(e2e::alt('p'));
  p.send("/elsewhere");
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text("/elsewhere")) << p.dump();
  p.send_esc();
  ASSERT_TRUE(gone(p, "<Path>")) << p.dump();

  p.send(e2e::alt('r'));
  ASSERT_TRUE(p.wait_for_text("Read data from radio")) << p.dump();
  p.send("u");
  ASSERT_TRUE(p.wait_for_text("U P L O A D")) << p.dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_for_text("Press radio's PTT")) << p.dump();
  sim.enter();
  ASSERT_TRUE(p.wait_for_text("Upload is completed", 10000)) << p.dump() << sim.output();
  p.send(" ");
  ASSERT_TRUE(gone(p, "Upload is completed")) << p.dump();
  quit(p);

  EXPECT_FALSE(fs::exists(dir.file("elsewhere/kept")));
  std::vector<std::string> kept;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir.file("kept"), ec)) kept.push_back(e.path().filename().string());
  ASSERT_EQ(kept.size(), 1u) << ec.message();
  EXPECT_NE(kept[0].find("-98765_.k52"), std::string::npos) << kept[0];
}

// A newline or an escape in a data file's name shows as '?' in the header,
// which stays whole.
TEST(FilesE2E, ControlBytesInTheFileNameShowAsQuestionMarks) {
  e2e::TempDir dir;
  const std::string odd = "a\nb\x1b[2J.k52";
  e2e::write_data_file(dir, odd, radio_file(0x98, 0x76, 0x5E));
  Pty p({TQ58_BINARY, odd}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(5, 55, 25), "File       a?b?[2J.k52   ") << p.dump();
  EXPECT_EQ(p.text(6, 55, 15), "COM Port   COM1");
  EXPECT_EQ(p.text(4, 12, 6), "98765*") << "the file was loaded";
  quit(p);
}

// 300 subdirectories before it: the one data file is still reached, by
// paging down the list, and opened.
TEST(FilesE2E, AFileAfterThreeHundredSubdirectoriesCanBeOpened) {
  e2e::TempDir dir;
  for (int i = 0; i < 300; ++i) fs::create_directory(dir.file("d" + std::to_string(1000 + i)));
  e2e::write_data_file(dir, "radio.k52", radio_file(0x98, 0x76, 0x5E));
  Pty p({TQ58_BINARY}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(4, 12, 6), "100000");
  open_dialog(p, "o");
  EXPECT_EQ(p.text(9, 15, 12), "<Files -302>") << p.dump();
  for (int i = 0; i < 40; ++i) p.send(keys::PgDn);
  p.wait_quiet();
  ASSERT_EQ(list_row(p, "radio.k52"), 17) << p.dump();
  for (int i = 0; i < 7; ++i) p.send(keys::Down);
  p.send(keys::Enter);
  ASSERT_TRUE(gone(p, "<Path>")) << p.dump();
  ASSERT_TRUE(p.wait_until([&] { return p.text(4, 12, 6) == "98765*"; })) << p.dump();
  quit(p);
}

TEST(FilesE2E, SaveWhereTheUserMayNotWriteLeavesNothing) {
  e2e::TempDir dir;
  const std::string ro = dir.file("ro");
  fs::create_directory(ro);
  std::vector<std::string> args{TQ58_BINARY};
  if (::geteuid() == 0) {
    // Permission bits do not hold back the superuser: run as nobody. The
    // build tree may be out of nobody's reach (a checkout in a private home),
    // so nobody runs a copy of the program and its data in the test's
    // directory.
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to leave the superuser";
    ::chmod(dir.path().c_str(), 0755);
    const std::string copy = e2e::copy_of_tq58(dir);
    ASSERT_FALSE(copy.empty()) << "no copy of " << TQ58_BINARY << " in " << dir.path();
    args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> probe = args;
    probe.insert(probe.end(), {"/usr/bin/test", "-x", copy});
    if (e2e::run_piped(probe, {}, dir.path()).status != 0)
      GTEST_SKIP() << "user nobody cannot run " << copy << ": the temporary directory is private (TMPDIR)";
    args.push_back(copy);
  }
  ::chmod(ro.c_str(), 0555);
  // A cache nobody may write to, for the help index when no earlier run has
  // built it beside the help file.
  const std::string cache = dir.file("cache");
  fs::create_directory(cache);
  ::chmod(cache.c_str(), 0777);
  std::vector<std::string> env = e2e::clean_env(dir);
  env.push_back("XDG_CACHE_HOME=" + cache);
  Pty p(args, env, ro);
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  open_dialog(p, "s");
  enter_name(p, "mine.k52");
  ASSERT_TRUE(p.wait_for_text("Problem opening file")) << p.dump();
  EXPECT_FALSE(p.contains("Saved OK"));
  p.send(keys::Enter);
  ASSERT_TRUE(gone(p, "Problem opening file")) << p.dump();
  EXPECT_TRUE(fs::is_empty(ro)) << "nothing written, no temporary left";
  EXPECT_NE(p.text(5, 66, 8), "mine.k52");
  quit(p);
  ::chmod(ro.c_str(), 0755);
}

// A disk that is full: a small file system of its own (tmpfs in a mount
// namespace of the program's own, where the machine allows one) holding the
// old file and a filler. Save asks Retry or Cancel; the old file stays.
TEST(FilesE2E, FullDiskRaisesTheCriticalErrorBoxAndKeepsTheOldFile) {
  if (::access("/usr/bin/unshare", X_OK) != 0 ||
      std::system("/usr/bin/unshare -m --propagation private true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace for a small file system here";
  e2e::TempDir dir;
  const Bytes old = radio_file(0x98, 0x76, 0x5E);
  e2e::write_data_file(dir, "radio.k52", old);
  const std::string disk = dir.file("disk");
  fs::create_directory(disk);
  const std::string script =
      "mount -t tmpfs -o size=12k none \"$0\" && cp radio.k52 \"$0\"/ && cd \"$0\" && "
      "(dd if=/dev/zero of=fill bs=1024 count=64 >/dev/null 2>&1; true) && exec \"$1\" radio.k52";
  Pty p({"/usr/bin/unshare", "-m", "--propagation", "private", "sh", "-c", script, disk, TQ58_BINARY},
        e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(4, 12, 6), "98765*");
  // The program's own view of its directory.
  const std::string seen = "/proc/" + std::to_string(p.pid()) + "/root" + disk;
  ASSERT_EQ(e2e::read_bytes(seen + "/radio.k52"), old);

  open_dialog(p, "s");
  enter_name(p, "radio.k52");
  ASSERT_TRUE(p.wait_for_text("exists! Overwrite?")) << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_for_text("Retry or Cancel")) << p.dump();
  EXPECT_EQ(p.text(10, 34, 11), "Write fault");
  EXPECT_EQ(p.text(8, 26, 1), "\u250C") << "no drive text on the top line";
  p.send("x");  // only R or C answer
  p.wait_quiet();
  EXPECT_TRUE(p.contains("Retry or Cancel"));
  p.send("r");
  p.wait_quiet();
  ASSERT_TRUE(p.contains("Retry or Cancel")) << "tried again, still full\n" << p.dump();
  p.send("c");
  ASSERT_TRUE(p.wait_for_text("Problem writing to file")) << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(gone(p, "Problem writing to file")) << p.dump();
  EXPECT_EQ(e2e::read_bytes(seen + "/radio.k52"), old);
  EXPECT_EQ(files_in(seen), (std::vector<std::string>{"fill", "radio.k52"})) << "no temporary file left";
  EXPECT_EQ(p.text(5, 66, 9), "radio.k52");
  quit(p);
}

// Opening a file of the other signalling form rebuilds the menu bar.
TEST(FilesE2E, OpenedTwoToneFileBringsTheTwoToneMenu) {
  e2e::TempDir dir;
  Bytes f = radio_file(0x12, 0x34, 0x5E);
  ASSERT_FALSE(f.empty());
  f[0x11] &= static_cast<unsigned char>(~0x01);                   // a sub CPU is fitted
  f[0x10] = static_cast<unsigned char>((f[0x10] & 0xF0) | 0x01);  // ... the two-tone one
  e2e::write_data_file(dir, "tone.k52", f);
  Pty p({TQ58_BINARY}, e2e::clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  // Paging form: Paging Code's hot letter in the hot-key colour, 2Tone's not.
  p.send(e2e::alt('s'));
  ASSERT_TRUE(p.wait_for_text("ANI Timing and Code")) << p.dump();
  p.wait_quiet();
  const e2e::Color hot = p.fg(3, 17);  // 'D' of DTMF
  EXPECT_EQ(p.fg(5, 17), hot) << p.dump();
  EXPECT_NE(p.fg(6, 17), hot);
  p.send_esc();
  p.wait_quiet();
  open_dialog(p, "o");
  enter_name(p, "tone.k52");
  ASSERT_TRUE(gone(p, "<Path>")) << p.dump();
  ASSERT_TRUE(p.wait_until([&] { return p.text(4, 12, 6) == "12345*"; })) << p.dump();
  EXPECT_EQ(p.text(5, 66, 8), "tone.k52");
  p.send(e2e::alt('s'));
  ASSERT_TRUE(p.wait_for_text("ANI Timing and Code")) << p.dump();
  p.wait_quiet();
  EXPECT_NE(p.fg(5, 17), hot) << "Paging Code disabled\n" << p.dump();
  EXPECT_EQ(p.fg(6, 17), hot) << "2Tone allowed";
  p.send_esc();
  quit(p);
}

}  // namespace
