// The built program in a terminal that misbehaves, and on settings that are
// not what they should be: a terminal that goes away while SIGHUP is
// blocked, absurd window sizes, signals, a stop from outside, a terminal
// left non-blocking that stops taking output; a FIFO or a device in place
// of the settings, a printer command in the current directory's settings,
// links by the names of the files the program writes on its own, an
// absolute data file path, an unknown terminal type.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;
namespace fs = std::filesystem;

namespace {

using e2e::clean_env;
using Clock = std::chrono::steady_clock;

long ms_since(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Processor time of all children that have ended, in clock ticks.
long children_ticks() {
  struct rusage ru {};
  getrusage(RUSAGE_CHILDREN, &ru);
  auto ticks = [](const timeval& t) { return t.tv_sec * 100 + t.tv_usec / 10000; };
  return ticks(ru.ru_utime) + ticks(ru.ru_stime);
}

void wait_for_main_screen(Pty& p) {
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
}

void quit(Pty& p) {
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(), 0) << p.dump();
  EXPECT_EQ(p.restore_problems(), "");
}

// Started from a program that blocks SIGHUP, the terminal then closed: the
// program reads end of file and must end as a hang-up ends it, at once and
// without spinning, on the main screen and at the password prompt.
TEST(HardeningE2E, TerminalGoneWithSighupBlockedEndsTheProgram) {
  e2e::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* shows;
  };
  const Case cases[] = {{{TQ58_BINARY}, "Clock Index"}, {{TQ58_BINARY, "-m"}, "Enter password"}};
  for (const Case& c : cases) {
    const long children_before = children_ticks();
    e2e::Options opt;
    opt.blocked_signals = {SIGHUP};
    Pty p(c.args, clean_env(dir), dir.path(), opt);
    ASSERT_TRUE(p.wait_for_text(c.shows)) << p.dump();
    p.wait_quiet();
    const long ticks_running = e2e::cpu_ticks(p.pid());
    p.hang_up();
    EXPECT_EQ(p.exit_status(1000), 128 + SIGHUP) << c.shows;
    if (ticks_running >= 0 && p.exited()) {
      const long after_hang_up = children_ticks() - children_before - ticks_running;
      EXPECT_LE(after_hang_up, 10) << c.shows << ": processor time after the hang-up";
    }
  }
}

// curses cannot hold 32768 columns: the program draws its 80 x 25 in the top
// left corner, at start and after a resize, and goes on when the window is
// 80 x 25 again.
TEST(HardeningE2E, WindowOf32768ColumnsShowsTheScreen) {
  e2e::TempDir dir;
  {
    Pty p({TQ58_BINARY}, clean_env(dir), dir.path(), e2e::Options{25, 32768});
    ASSERT_TRUE(p.wait_for_text("Clock Index", 10000)) << p.dump();
    EXPECT_FALSE(p.contains("cannot use the terminal type"));
    EXPECT_EQ(p.text(2, 25, 24), "TQ58 for KR-52 -- v 2.10");
    p.resize(25, 80);
    ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
    p.send(keys::F10);
    ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
    p.send_esc();
    quit(p);
  }
  {
    Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
    wait_for_main_screen(p);
    p.send(keys::F10);  // a pull-down open: what is under it must survive too
    ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
    p.resize(25, 32768);
    p.wait_quiet(300);
    ASSERT_FALSE(p.exited()) << p.dump();
    EXPECT_EQ(p.text(2, 25, 24), "TQ58 for KR-52 -- v 2.10");
    p.resize(32768, 80);
    p.wait_quiet(300);
    p.resize(25, 80);
    p.wait_quiet(300);
    ASSERT_FALSE(p.exited()) << p.dump();
    EXPECT_TRUE(p.contains("Open File")) << p.dump();
    EXPECT_EQ(p.text(4, 55, 9), "Privilege");
    p.send_esc();
    quit(p);
  }
}

// Every signal whose default ends the program, sent while the main screen
// is up: the program ends as the signal would and the terminal is as it was
// (main screen, cursor, mouse tracking off, cooked modes).
TEST(HardeningE2E, EveryEndingSignalLeavesTheTerminalAsItWas) {
  struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);  // for the signals that dump a core
  e2e::TempDir dir;
  const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM,  SIGVTALRM,    SIGPROF, SIGXCPU, SIGXFSZ,
                         SIGPIPE, SIGQUIT, SIGTERM,  SIGHUP,       SIGPOLL, SIGPWR,  SIGSTKFLT,
                         SIGTRAP, SIGSYS,  SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  for (int sig : signals) {
    Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
    wait_for_main_screen(p);
    p.kill(sig);
    EXPECT_EQ(p.exit_status(), 128 + sig) << strsignal(sig);
    EXPECT_EQ(p.restore_problems(), "") << strsignal(sig);
  }
}

// Stopped by SIGSTOP (which no program can catch), the terminal meanwhile
// put into cooked modes as a shell does, then continued: the program takes
// its modes back, redraws, and keys reach it.
TEST(HardeningE2E, StoppedAndContinuedTheKeysStillWork) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  wait_for_main_screen(p);
  p.kill(SIGSTOP);
  p.pump(100);
  p.cooked_modes();
  const std::size_t before = p.raw_output().size();
  p.kill(SIGCONT);
  // Redrawn: the screen is entered again.
  ASSERT_TRUE(p.wait_until([&] { return p.raw_output().find("\x1b[?1049h", before) != std::string::npos; }))
      << p.dump();
  p.wait_quiet();
  p.send(keys::F10);
  ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
  EXPECT_FALSE(p.contains("^[")) << "keys echoed";
  p.send_esc();
  quit(p);
}

// Output that stalls (the emulator stops reading) on a terminal an earlier
// program left non-blocking: the program waits for it without spinning, goes
// on when it is read again, and leaves the flag as it found it.
TEST(HardeningE2E, NonBlockingTerminalThatStallsUsesNoProcessorTime) {
  e2e::TempDir dir;
  e2e::Options opt;
  opt.nonblocking = true;
  {
    Pty p({TQ58_BINARY}, clean_env(dir), dir.path(), opt);
    wait_for_main_screen(p);
    // Every resize redraws the whole screen; none of it is read.
    for (int i = 0; i < 60; ++i) {
      p.resize(25 + i % 2, 80 + i % 2);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long before = e2e::cpu_ticks(p.pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const long after = e2e::cpu_ticks(p.pid());
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, 10) << "the stalled output spins";
    p.resize(25, 80);
    ASSERT_TRUE(p.wait_until([&] { return p.text(5, 0, 11) == "Clock Index"; })) << p.dump();
    p.wait_quiet();
    p.send(keys::F10);
    ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
    p.send_esc();
    quit(p);
  }
  {
    // The flags of the terminal's open file after the program ended, as the
    // next program on it sees them.
    const std::string script = std::string("'") + TQ58_BINARY + "'; grep flags /proc/self/fdinfo/0 > flags";
    Pty p({"/bin/sh", "-c", script}, clean_env(dir), dir.path(), opt);
    wait_for_main_screen(p);
    quit(p);
    std::ifstream in(dir.file("flags"));
    std::string name, octal;
    in >> name >> octal;
    ASSERT_EQ(name, "flags:");
    EXPECT_NE(std::stol(octal, nullptr, 8) & 04000, 0) << "O_NONBLOCK not put back: " << octal;
  }
}

// A FIFO would block the start in open(), /dev/zero would be read for ever:
// neither is read, the start takes well under a second and says why.
TEST(HardeningE2E, SettingsThatAreNoFilesStartAtOnceWithANotice) {
  struct Case {
    const char* what;
    void (*make)(const e2e::TempDir&);
  };
  const Case cases[] = {
      {"a FIFO", [](const e2e::TempDir& d) { ASSERT_EQ(mkfifo(d.file("tq58.ini").c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const e2e::TempDir& d) { fs::create_symlink("/dev/zero", d.file("tq58.ini")); }},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    c.make(dir);
    ASSERT_EQ(mkfifo(dir.file("TQ58.CFG").c_str(), 0600), 0);  // the colours: no notice, the palette in memory
    const auto t0 = Clock::now();
    Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
    ASSERT_TRUE(p.wait_for_text("tq58.ini: not a plain file, not read", 3000)) << c.what << "\n" << p.dump();
    EXPECT_LT(ms_since(t0), 1000) << c.what;
    p.send("a");
    wait_for_main_screen(p);
    EXPECT_TRUE(fs::is_fifo(dir.file("TQ58.CFG"))) << c.what;
    quit(p);
  }
}

// A tq58.ini in the directory the program is started from may be anyone's:
// where a report or an upload goes is reported as ignored, with the reason.
TEST(HardeningE2E, PrintersAndTheHistoryInTheCurrentDirectoryAreIgnored) {
  e2e::TempDir dir;
  std::ofstream(dir.file("tq58.ini"))
      << "com2 = /dev/null\nlpt1 = |touch pwned\nlpt2 = .bashrc\nupload_history = shared\n";
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Settings ignored:")) << p.dump();
  for (const char* line : {"tq58.ini:2: \"lpt1\" is taken only from your own settings file, line",
                           "tq58.ini:3: \"lpt2\" is taken only from your own settings file, line",
                           "tq58.ini:4: \"upload_history\" is taken only from your own settings"})
    EXPECT_TRUE(p.contains(line)) << line << "\n" << p.dump();
  EXPECT_FALSE(p.contains("tq58.ini:1")) << "the port is taken\n" << p.dump();
  p.send("a");
  wait_for_main_screen(p);
  quit(p);
  EXPECT_FALSE(fs::exists(dir.file("pwned")));
}

// Printing with such a file goes where the user's own settings say: the
// directory's command never runs, its printer file gets nothing, and the
// data file's name reaches the report without its control bytes.
TEST(HardeningE2E, PrintingGoesWhereTheOwnSettingsSay) {
  e2e::TempDir dir;
  std::ofstream(dir.file("tq58.ini")) << "lpt1 = |touch pwned\nlpt2 = victim\n";
  std::ofstream(dir.file("victim")) << "mine\n";
  fs::create_directories(dir.file("config/tq58"));
  std::ofstream(dir.file("config/tq58/tq58.ini")) << "lpt1 = " << dir.file("report.prn") << "\n"
                                                  << "lpt2 = " << dir.file("report.prn") << "\n";
  const std::string odd = "a;touch pwned;\x1b[2J\x07.k52";
  fs::copy_file(std::string(TQ58_BINARY_DIR) + "/share/tq58/DEFAULTV.K52", dir.file(odd));
  Pty p({TQ58_BINARY, "-l2", odd}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Settings ignored:")) << p.dump();
  p.send("a");
  wait_for_main_screen(p);
  p.send(e2e::alt('f'));
  ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
  p.send("p");
  ASSERT_TRUE(p.wait_for_text("Set up printer")) << p.dump();
  p.send(keys::Enter);
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Set up printer") && !p.contains("Printing ..."); })) << p.dump();
  wait_for_main_screen(p);
  quit(p);
  const std::string got = e2e::read_text(dir.file("report.prn"));
  EXPECT_NE(got.find("\f"), std::string::npos) << "the whole report in the user's own printer file";
  EXPECT_NE(got.find("File Name: a;touch pwned;?[2J?.k52"), std::string::npos) << got.substr(0, 400);
  EXPECT_EQ(got.find_first_of("\x1b\x07"), std::string::npos);
  EXPECT_EQ(e2e::read_text(dir.file("victim")), "mine\n");
  EXPECT_FALSE(fs::exists(dir.file("pwned")));
}

// An unpacked archive can carry links by the names of the files the program
// writes on its own: neither the colours nor the help index go through them,
// the links stay, and what they name (or would name) is untouched; the help
// works from an index in the cache.
TEST(HardeningE2E, TheColoursAndTheHelpIndexAreNeverWrittenThroughALink) {
  struct Case {
    const char* what;
    const char* config_target;  // what TQ58.CFG links to, in home/
    bool config_target_there;
  };
  const Case cases[] = {{"a link to a short file", "short", true}, {"a dangling link", "nothing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    fs::create_directory(dir.file("home"));
    const std::string anyfile = "the user's own words\n", short_file = "twelve bytes";
    std::ofstream(dir.file("home/anyfile"), std::ios::binary) << anyfile;
    if (c.config_target_there) std::ofstream(dir.file("home/short"), std::ios::binary) << short_file;
    fs::create_symlink(dir.file("home/anyfile"), dir.file("TQ58.HDX"));
    fs::create_symlink(dir.file(std::string("home/") + c.config_target), dir.file("TQ58.CFG"));
    std::ofstream(dir.file("TQ58.HLP"), std::ios::binary) << "\\1\r\nHelp from a fresh index\r\n";
    fs::last_write_time(dir.file("TQ58.HLP"), fs::last_write_time(dir.file("home/anyfile")) + std::chrono::seconds(5));
    {
      Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
      wait_for_main_screen(p);
      p.send(e2e::alt('h'));
      ASSERT_TRUE(p.wait_for_text("Other")) << p.dump();
      p.send("o");
      ASSERT_TRUE(p.wait_for_text("Help from a fresh index")) << p.dump();
      p.send_esc();
      ASSERT_TRUE(p.wait_until([&] { return !p.contains("Help from a fresh index"); })) << p.dump();
      quit(p);
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("TQ58.HDX")));
    EXPECT_TRUE(fs::is_symlink(dir.file("TQ58.CFG")));
    EXPECT_EQ(e2e::read_text(dir.file("home/anyfile")), anyfile);
    if (c.config_target_there)
      EXPECT_EQ(e2e::read_text(dir.file("home/short")), short_file);
    else
      EXPECT_FALSE(fs::exists(dir.file("home/nothing")));
    int cached = 0;
    for (const auto& e : fs::directory_iterator(dir.file(".cache/tq58"))) {
      EXPECT_EQ(e2e::read_text(e.path().string()), "1, 4\n");
      ++cached;
    }
    EXPECT_EQ(cached, 1);
  }
}

// An absolute path is a data file when the file is there, not a switch.
TEST(HardeningE2E, AbsoluteDataFilePathLoads) {
  e2e::TempDir data, work;
  fs::copy_file(std::string(TQ58_BINARY_DIR) + "/share/tq58/defaultu.k52", data.file("unit7.K52"));
  Pty p({TQ58_BINARY, data.file("unit7.K52")}, clean_env(work), work.path());
  wait_for_main_screen(p);
  EXPECT_FALSE(p.contains("Bad Option"));
  EXPECT_EQ(p.text(6, 12, 3), "UHF");  // not the VHF default
  quit(p);
}

// Also in the sanitizer build, where the leak checker looks at what ncurses
// kept when it could not start.
// The type is shown with its control bytes as \xNN: raw, they would
// retitle the window and ring the bell.
TEST(HardeningE2E, UnknownTerminalTypeExitsWithTwo) {
  const struct {
    std::string term, shown;
  } cases[] = {
      {"tq58-no-such-terminal", "\"tq58-no-such-terminal\""},
      {"bad\x1b]2;retitled\x07term", "\"bad\\x1B]2;retitled\\x07term\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    e2e::TempDir dir;
    Pty p({TQ58_BINARY}, clean_env(dir, c.term), dir.path());
    ASSERT_TRUE(p.wait_for_text("cannot use the terminal type")) << p.dump();
    EXPECT_EQ(p.exit_status(), 2) << p.dump();
    EXPECT_TRUE(p.contains("cannot use the terminal type " + c.shown)) << p.dump();
    EXPECT_FALSE(p.contains("LeakSanitizer")) << p.dump();
    EXPECT_EQ(p.restore_problems(), "");
  }
}

}  // namespace
