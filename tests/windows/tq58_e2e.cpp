// tq58.exe under Wine in a real pseudo-terminal, driven as the Linux
// end-to-end tests drive tq58: the main screen and a menu row for row as the
// Linux program shows them on the same data, Save As and Open (a file it
// saves equals the Linux program's), and an upload and a download over COM1
// linked to the radio simulator's pseudo-terminal.
//
// A Linux program (the harness is): it runs tq58.exe through
// tests/windows/wine.sh, in $WINEPREFIX when set (tests/windows/run.sh
// makes one per run), else in a fresh prefix of its own. When Wine cannot
// start, the tests fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "link_session.h"
#include "radiosim.h"
#include "tq58_env.h"

namespace {

using namespace linktest;

const std::string WINE_SH = std::string(TQ58_SOURCE_DIR) + "/tests/windows/wine.sh";

std::string tq58_exe() {
  const char* exe = std::getenv("TQ58_EXE");
  return exe && *exe ? exe : std::string(TQ58_WINDOWS_BUILD_DIR) + "/bin/tq58.exe";
}

// Runs a shell command line; its exit status.
int shell(const std::string& command) { return std::system(command.c_str()); }

std::string sh_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The Wine prefix of the run.
class WinePrefix : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* given = std::getenv("WINEPREFIX");
    if (given && *given) return;
    own_ = (fs::temp_directory_path() / ("tq58exe-wine." + std::to_string(::getpid()))).string();
    ASSERT_EQ(shell(sh_quoted(WINE_SH) + " init " + sh_quoted(own_)), 0) << "Wine cannot start: tq58.exe was not tried";
    setenv("WINEPREFIX", own_.c_str(), 1);
  }
  void TearDown() override {
    // The registry's COM1 goes with the simulator that played it.
    shell(sh_quoted(WINE_SH) + " run reg delete 'HKLM\\Software\\Wine\\Ports' /v COM1 /f >/dev/null 2>&1");
    if (own_.empty()) return;
    shell("wineserver -k >/dev/null 2>&1");
    std::error_code ec;
    fs::remove_all(own_, ec);
  }

 private:
  std::string own_;
};

[[maybe_unused]] const auto* const prefix = ::testing::AddGlobalTestEnvironment(new WinePrefix);

// The Windows name of a path of this machine (Z:\... to Wine).
std::string windows_path(const std::string& path) {
  std::string name = "Z:";
  for (char c : fs::absolute(path).string()) name += c == '/' ? '\\' : c;
  return name;
}

// The printer command that keeps what it is given (tq58_print_sink.exe of
// the Windows build).
std::string print_sink() {
  const char* sink = std::getenv("TQ58_PRINT_SINK");
  return windows_path(sink && *sink ? sink : std::string(TQ58_WINDOWS_BUILD_DIR) + "/bin/tq58_print_sink.exe");
}

// COM1 of the prefix on the device. Wine makes its COM links anew from the
// registry whenever it starts (a COM1 it found on its own points at
// /dev/ttyS0), so the registry names the device as well as the link does.
int link_com1(const std::string& device) {
  const int reg = shell(sh_quoted(WINE_SH) + " run reg add 'HKLM\\Software\\Wine\\Ports' /v COM1 /t REG_SZ /d " +
                        sh_quoted(device) + " /f >/dev/null 2>&1");
  return reg != 0 ? reg : shell(sh_quoted(WINE_SH) + " com 1 " + sh_quoted(device));
}

// Wine takes longer to start than the Linux program.
constexpr int START_MS = 30000;

// tq58.exe (or, with linux set, the Linux tq58) in the directory, on the
// arguments; the main screen is up when it returns.
std::unique_ptr<Pty> start(const e2e::TempDir& dir, std::vector<std::string> args, bool linux = false,
                           std::vector<std::string> more_env = {}) {
  std::vector<std::string> env = e2e::clean_env(dir);
  env.insert(env.end(), more_env.begin(), more_env.end());
  if (linux) {
    args.insert(args.begin(), TQ58_BINARY);
  } else {
    args.insert(args.begin(), {WINE_SH, "run", tq58_exe()});
    // The upload history of the test's own, not the prefix's user's.
    env.push_back("TQ58_UPLOAD_HISTORY=" + windows_path(dir.file("uploads")));
  }
  auto p = std::make_unique<Pty>(args, env, dir.path());
  EXPECT_TRUE(p->wait_for_text("Clock Index", linux ? 5000 : START_MS)) << p->dump();
  p->wait_quiet(300);
  return p;
}

// The screen row for row, less what differs from one machine and moment to
// the next: the clock at the top right and the Clock Index (the speed of
// the processor) in the status header.
std::vector<std::string> rows_of(const Pty& p) {
  std::vector<std::string> rows;
  for (int r = 0; r < 25; ++r) {
    if (r == 0)
      rows.push_back(p.text(0, 0, 70));
    else if (r == 5)
      rows.push_back(p.text(5, 0, 12) + std::string(16, '#') + p.text(5, 28, 52));
    else
      rows.push_back(p.row(r));
  }
  return rows;
}

void quit(Pty& p) {
  p.send(keys::CtrlF1);
  if (p.wait_for_text("Quit without saving?", 1000)) p.send("y");
  EXPECT_EQ(p.exit_status(15000), 0) << p.dump();
}

// Files -> Save (or Open) and the name typed into the dialog.
void file_dialog(Pty& p, const char* hot, const std::string& name) {
  p.send(e2e::alt('f'));
  ASSERT_TRUE(p.wait_for_text("Open File", 10000)) << p.dump();
  p.send(hot);
  ASSERT_TRUE(p.wait_for_text("<Path>", 10000)) << p.dump();
  p.wait_quiet();
  p.send(e2e::alt('n'));
  p.send(keys::Home);
  p.send(keys::CtrlEnd);
  p.send(name);
  p.send(keys::Enter);
}

// The VHF default file with another serial number.
Bytes radio_file() {
  Bytes f = e2e::read_bytes(SHIPPED + "DEFAULTV.K52");
  EXPECT_EQ(f.size(), 2056u);
  f.resize(2056);
  f[0x3FC] = 0x98;
  f[0x3FF] = 0x76;
  f[0x3FE] = 0x5E;
  return f;
}

TEST(Tq58Exe, MainScreenAndMenuRowForRowAsOnLinux) {
  e2e::TempDir win_dir, linux_dir;
  write_file(win_dir.file("radio.k52"), radio_file());
  write_file(linux_dir.file("radio.k52"), radio_file());
  auto w = start(win_dir, {"radio.k52"});
  auto l = start(linux_dir, {"radio.k52"}, true);
  EXPECT_EQ(w->text(4, 12, 6), "98765*");
  EXPECT_EQ(rows_of(*w), rows_of(*l)) << "Windows:\n" << w->screen() << "\nLinux:\n" << l->screen();

  for (Pty* p : {w.get(), l.get()}) {
    p->send(keys::F10);
    ASSERT_TRUE(p->wait_for_text("Open File", 10000)) << p->dump();
    p->wait_quiet(300);
  }
  EXPECT_EQ(rows_of(*w), rows_of(*l)) << "Windows:\n" << w->screen() << "\nLinux:\n" << l->screen();
  for (Pty* p : {w.get(), l.get()}) {
    p->send_esc();
    p->wait_quiet(300);
    quit(*p);
  }
}

TEST(Tq58Exe, CtrlCIsTheCtrlBreakThatClosesAMenu) {
  e2e::TempDir dir;
  auto p = start(dir, {});
  p->send(keys::F10);
  ASSERT_TRUE(p->wait_for_text("Open File", 10000)) << p->dump();
  p->wait_quiet(300);
  p->send(keys::CtrlC);
  EXPECT_TRUE(p->wait_until([&] { return !p->contains("Open File"); }, 10000)) << p->dump();
  EXPECT_FALSE(p->exited());
  quit(*p);
}

TEST(Tq58Exe, TheTerminalGoneEndsItAsAHangUpEndsTq58) {
  e2e::TempDir dir;
  auto p = start(dir, {});
  p->hang_up();
  EXPECT_EQ(p->exit_status(15000), 128 + 1);
}

TEST(Tq58Exe, AWindowBelow80x25GetsTheNoticeOfTheUnixTerminal) {
  e2e::TempDir dir;
  e2e::Options small;
  small.rows = 20;
  small.cols = 70;
  Pty p({WINE_SH, "run", tq58_exe()}, e2e::clean_env(dir), dir.path(), small);
  ASSERT_TRUE(p.wait_for_text("TQ58 needs a terminal of at least 80 x 25 characters.", START_MS)) << p.dump();
  EXPECT_TRUE(p.contains("This one has 70 x 20. Please make it larger.")) << p.dump();
  EXPECT_FALSE(p.contains("Clock Index")) << p.dump();
  p.send(keys::CtrlF1);  // typed blind into a screen the user cannot see: nothing happens
  p.wait_quiet(500);
  EXPECT_FALSE(p.exited());
}

TEST(Tq58Exe, SaveAsAndOpenGiveTheBytesOfTheLinuxProgram) {
  e2e::TempDir win_dir, linux_dir;
  // Opened from the default file, saved under a new name by both programs.
  Bytes other = radio_file();
  other[0x3FC] = 0x12;
  for (const auto* dir : {&win_dir, &linux_dir}) write_file(dir->file("Other.K52"), other);
  for (bool linux : {false, true}) {
    const e2e::TempDir& dir = linux ? linux_dir : win_dir;
    auto p = start(dir, {}, linux);
    file_dialog(*p, "o", "Other.K52");
    ASSERT_TRUE(p->wait_until([&] { return p->text(4, 12, 6) == "12765*"; }, 10000)) << p->dump();
    file_dialog(*p, "s", "copy.k52");
    ASSERT_TRUE(p->wait_for_text("Saved OK", 10000)) << p->dump();
    EXPECT_TRUE(p->wait_until([&] { return !p->contains("Saved OK"); }, 10000)) << p->dump();
    EXPECT_EQ(p->text(5, 66, 8), "copy.k52");
    quit(*p);
  }
  const Bytes saved = e2e::read_bytes(win_dir.file("copy.k52"));
  ASSERT_EQ(saved.size(), 2056u);
  EXPECT_EQ(saved[0x3FC], 0x12);
  EXPECT_EQ(saved, e2e::read_bytes(linux_dir.file("copy.k52")));
}

// Files -> Print, answered OK, with LPT1 as given; the program is left on
// what it shows after the printout began.
std::unique_ptr<Pty> print_with(const e2e::TempDir& dir, const std::string& lpt1, bool linux = false) {
  auto p = start(dir, {"Radio.K52"}, linux, {"TQ58_LPT1=" + lpt1});
  p->send(e2e::alt('f'));
  EXPECT_TRUE(p->wait_for_text("Open File", 10000)) << p->dump();
  p->send("p");
  EXPECT_TRUE(p->wait_for_text("Set up printer", 10000)) << p->dump();
  p->send(keys::Enter);
  EXPECT_TRUE(p->wait_until([&] { return !p->contains("Set up printer") && !p->contains("Printing ..."); }, 15000))
      << p->dump();
  return p;
}

// The whole report in the file: it ends with a form feed and two line ends.
std::string report_in(Pty& p, const std::string& path) {
  std::string got;
  p.wait_until([&] { return (got = e2e::read_text(path)).ends_with("\f\r\n\r\n"); }, 10000);
  return got;
}

TEST(Tq58Exe, PrintoutToAFileAndACommandAsOnLinux) {
  e2e::TempDir win_dir, linux_dir;
  for (const auto* dir : {&win_dir, &linux_dir}) write_file(dir->file("Radio.K52"), radio_file());
  auto l = print_with(linux_dir, linux_dir.file("report.txt"), true);
  const std::string want = report_in(*l, linux_dir.file("report.txt"));
  ASSERT_NE(want.find("Serial No:  98765*\r\n"), std::string::npos) << want;
  quit(*l);

  // A file name (here one in the start directory).
  auto w = print_with(win_dir, "report.txt");
  EXPECT_EQ(report_in(*w, win_dir.file("report.txt")), want);
  EXPECT_TRUE(w->contains("Clock Index")) << w->dump();
  quit(*w);

  // A command, started without a shell, the report on its input.
  auto c = print_with(win_dir, "|" + print_sink() + " piped.txt");
  EXPECT_EQ(report_in(*c, win_dir.file("piped.txt")), want);
  EXPECT_TRUE(c->contains("Clock Index")) << c->dump();
  quit(*c);

  // A command that fails: the box asks Retry or Cancel.
  auto f = print_with(win_dir, "|" + print_sink() + " failed.txt 3");
  ASSERT_TRUE(f->wait_for_text("Retry or Cancel", 15000)) << f->dump();
  EXPECT_TRUE(f->contains("Not ready")) << f->dump();
  f->send("c");
  EXPECT_TRUE(f->wait_until([&] { return !f->contains("Retry or Cancel"); }, 10000)) << f->dump();
  quit(*f);

  // The default printer of Windows, through the spooler: Wine has none, and
  // the critical-error box says so.
  auto d = start(win_dir, {"Radio.K52"});
  d->send(e2e::alt('f'));
  ASSERT_TRUE(d->wait_for_text("Open File", 10000)) << d->dump();
  d->send("p");
  ASSERT_TRUE(d->wait_for_text("Set up printer", 10000)) << d->dump();
  d->send(keys::Enter);
  ASSERT_TRUE(d->wait_for_text("Retry or Cancel", 15000)) << d->dump();
  EXPECT_TRUE(d->contains("Not ready")) << d->dump();
  d->send("c");
  EXPECT_TRUE(d->wait_until([&] { return !d->contains("Retry or Cancel"); }, 10000)) << d->dump();
  quit(*d);
}

TEST(Tq58Exe, UploadAndDownloadOverCom1) {
  e2e::TempDir dir;
  const Bytes mem = radio_memory(2048);
  write_file(dir.file("radio.k52"), mem);
  {
    RadioSim sim(SIM, {"send", dir.file("radio.k52"), "--memory", "2048", "--byte-us", "0"});
    ASSERT_FALSE(sim.path().empty()) << sim.output();
    ASSERT_EQ(link_com1(sim.path()), 0);
    auto p = start(dir, {});
    EXPECT_EQ(p->text(4, 12, 7), "100000 ");
    p->send(e2e::alt('r'));
    ASSERT_TRUE(p->wait_for_text("Read data from radio", 10000)) << p->dump();
    p->send("u");
    ASSERT_TRUE(p->wait_for_text("U P L O A D    F U N C T I O N", 10000)) << p->dump();
    p->send(" ");
    ASSERT_TRUE(p->wait_for_text("Press radio's PTT", 10000)) << p->dump();
    sim.enter();
    ASSERT_TRUE(p->wait_for_text("Upload is completed", 30000)) << p->dump() << sim.output();
    EXPECT_TRUE(sim.wait_for("upload sent")) << sim.output();
    p->send(" ");
    ASSERT_TRUE(p->wait_until([&] { return !p->contains("Upload is completed"); }, 10000)) << p->dump();
    p->wait_quiet();
    EXPECT_EQ(p->text(4, 12, 7), "98765* ");
    EXPECT_EQ(p->text(6, 12, 3), "UHF");

    // What came is downloaded back to a radio that keeps it.
    RadioSim back(SIM, {"receive", dir.file("got.k52"), "--byte-us", "0"});
    ASSERT_FALSE(back.path().empty()) << back.output();
    ASSERT_EQ(link_com1(back.path()), 0);
    p->send(e2e::alt('r'));
    ASSERT_TRUE(p->wait_for_text("Read data from radio", 10000)) << p->dump();
    p->send("d");
    ASSERT_TRUE(p->wait_for_text("D O W N L O A D   F U N C T I O N", 10000)) << p->dump();
    p->send(" ");
    ASSERT_TRUE(p->wait_for_text(" Press radio's MON Key", 10000)) << p->dump();
    p->send(" ");
    ASSERT_TRUE(back.wait_for("download received", 30000)) << back.output() << p->dump();
    ASSERT_TRUE(p->wait_until([&] { return !p->contains("D O W N L O A D"); }, 15000)) << p->dump();
    quit(*p);
  }
  // The radio got the image the program packs of what it uploaded, less
  // the bytes 3F6h..3FFh that stay in the program.
  const Bytes got = e2e::read_bytes(dir.file("got.k52"));
  ASSERT_EQ(got.size(), 2056u);
  const Bytes want = packed(mem);
  EXPECT_TRUE(std::equal(want.begin(), want.begin() + 0x3F6, got.begin()));
  EXPECT_TRUE(std::equal(want.begin() + 0x400, want.begin() + 0x800, got.begin() + 0x400));
}

}  // namespace
