// The real terminal on a pseudo-terminal, through the demo program: what it
// draws, what it makes of keys and mouse reports as xterm sends them, and
// that it always puts the terminal back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "harness.h"

using e2e::Pty;

namespace {

class TerminalDemo : public ::testing::Test {
 protected:
  // Starts the demo and waits for its first screen.
  std::unique_ptr<Pty> start(std::vector<std::string> args = {}, std::vector<std::string> env = {},
                             e2e::Options opt = {}) {
    args.insert(args.begin(), TQ58_TERM_DEMO);
    auto p = std::make_unique<Pty>(args, env, std::string{}, opt);
    EXPECT_TRUE(p->wait_for_text("TQ58 terminal demo")) << p->dump();
    p->wait_quiet(100);  // the rest of the first screen
    return p;
  }
  // Sends bytes and waits for the n-th event line of the log.
  std::string event(Pty& p, const std::string& bytes) {
    ++n_;
    p.send(bytes);
    char tag[8];
    std::snprintf(tag, sizeof tag, "%03d ", n_);
    int row = 7 + (n_ - 1) % 16;
    if (!p.wait_until([&] { return p.text(row, 0, 4) == tag; }, 3000)) return "timeout\n" + p.dump();
    auto r = p.row(row);
    return r.substr(4, r.find_last_not_of(' ') - 3);
  }
  void quit(Pty& p) {
    p.send("\x1b[21;5~");  // Ctrl+F10
    EXPECT_EQ(p.exit_status(), 0) << p.dump();
    EXPECT_EQ(p.restore_problems(), "");
  }
  int n_ = 0;
};

}  // namespace

TEST_F(TerminalDemo, DrawsCp437AsUnicode) {
  auto p = start();
  EXPECT_EQ(p->text(1, 0, 16), "╔═╗║╚╝░▒▓█·☺☻√►◄");
  EXPECT_TRUE(p->alt_screen());
  EXPECT_FALSE(p->cursor_visible());
  quit(*p);
}

TEST_F(TerminalDemo, MapsPcAttributesToColours) {
  auto p = start();
  // xterm-256color has 16 colours: PC colour numbers become ANSI ones,
  // bright foreground and background (bit 7) as colours 8-15.
  struct Want {
    int attr, fg, bg;
  };
  const Want cases[] = {
      {0x07, 7, 0},   {0x1F, 15, 4}, {0x4E, 11, 1}, {0x70, 0, 7},
      {0xAE, 11, 10}, {0xCE, 11, 9}, {0x13, 6, 4},  {0x08, 8, 0},
  };
  for (const auto& c : cases) {
    int row = 2 + c.attr / 64, col = c.attr % 64;
    EXPECT_EQ(p->fg(row, col).index, c.fg) << std::hex << c.attr;
    EXPECT_EQ(p->bg(row, col).index, c.bg) << std::hex << c.attr;
  }
  quit(*p);
}

TEST_F(TerminalDemo, EightColourTerminalUsesBoldAndBlink) {
  auto p = start({}, {"TERM=xterm"});
  EXPECT_EQ(p->fg(2 + 0x4E / 64, 0x4E % 64).index, 3);
  EXPECT_TRUE(p->bold(2 + 0x4E / 64, 0x4E % 64));
  EXPECT_FALSE(p->bold(2, 0x07));
  EXPECT_EQ(p->bg(2 + 0xCE / 64, 0xCE % 64).index, 1);
  EXPECT_TRUE(p->blink(2 + 0xCE / 64, 0xCE % 64));
  quit(*p);
}

TEST_F(TerminalDemo, MonochromeTerminalReversesLightBackgrounds) {
  auto p = start({}, {"TERM=vt100"});
  EXPECT_TRUE(p->reverse(2 + 0x70 / 64, 0x70 % 64));
  EXPECT_FALSE(p->reverse(2 + 0x1F / 64, 0x1F % 64));
  quit(*p);
}

TEST_F(TerminalDemo, WithoutUtf8BoxLinesComeFromTheLineDrawingSet) {
  auto p = start({}, {"LANG=C", "LC_ALL=C"});
  EXPECT_EQ(p->text(1, 0, 6), "┌─┐│└┘");
  EXPECT_EQ(p->text(2, 0, 3), "xxx");
  quit(*p);
}

TEST_F(TerminalDemo, KeysAsXtermSendsThemArriveAsPcCodes) {
  auto p = start();
  struct Case {
    const char* bytes;
    const char* want;
  };
  const Case cases[] = {
      {"\x1bOP", "KEY 3B00 S0"},
      {"\x1b[21~", "KEY 4400 S0"},
      {"\x1b[20;2~", "KEY 5C00 S2"},
      {"\x1b[1;5P", "KEY 5E00 S4"},
      {"\x1b"
       "f",
       "KEY 2100 S8"},
      {"\x1b"
       "c",
       "KEY 2E00 S8"},
      {"\x1b[1;5H", "KEY 7700 S4"},
      {"\x1b[1;5F", "KEY 7500 S4"},
      {"\x1b[A", "KEY 4800 S0"},
      {"\r", "KEY 1C0D S0"},
      {" ", "KEY 3920 S0"},
      {"\x7f", "KEY 0E08 S0"},
      {"A", "KEY 1E41 S2"},
      {"\xc3\xa9", "KEY 0082 S0"},
      {"\x03", "BREAK"},
  };
  for (const auto& c : cases) EXPECT_EQ(event(*p, c.bytes), c.want) << c.want;
  // A lone Esc, with nothing after it.
  EXPECT_EQ(event(*p, "\x1b"), "KEY 011B S0");
  quit(*p);
}

TEST_F(TerminalDemo, KeyStringsOfTheTerminalsOwnDescriptionArriveAsPcCodes) {
  // A terminal type of its own in a private terminfo directory: xterm's,
  // with odd strings for a few keys.
  e2e::TempDir dir;
  std::ofstream(dir.file("odd.ti")) << "tq58odd|terminal with odd key strings,\n"
                                       "\tkf1=\\E[Z, kf5=\\E[95~, kcuu1=\\E[@1, kf13=\\E[25~,\n"
                                       "\tkf14=\\E[96~, kHOM5=\\E[H5, use=xterm-256color,\n";
  const std::string tic = "tic -x -o '" + dir.path() + "' '" + dir.file("odd.ti") + "' 2>/dev/null";
  if (std::system(tic.c_str()) != 0) GTEST_SKIP() << "tic cannot compile a terminal description here";

  auto p = start({}, {"TERM=tq58odd", "TERMINFO=" + dir.path()});
  struct Case {
    const char* bytes;
    const char* want;
  };
  const Case cases[] = {
      {"\x1b[Z", "KEY 3B00 S0"},    // its F1, Shift+Tab elsewhere
      {"\x1b[95~", "KEY 3F00 S0"},  // F5
      {"\x1b[@1", "KEY 4800 S0"},   // Up
      {"\x1b[H5", "KEY 7700 S4"},   // Ctrl+Home
      {"\x1b[96~", "KEY 5500 S2"},  // F14 as Shift+F2
      {"\x1b[25~", "KEY 5600 S2"},  // still Shift+F3, not F13 as Shift+F1
      {"\x1bOQ", "KEY 3C00 S0"},    // the strings it shares with xterm
      {"\x1b[1;5D", "KEY 7300 S4"},
  };
  for (const auto& c : cases) EXPECT_EQ(event(*p, c.bytes), c.want) << c.want;
  EXPECT_EQ(event(*p, "\x1b"), "KEY 011B S0");
  quit(*p);
}

TEST_F(TerminalDemo, WaitWatchesTheKeyboardAndOneMoreDescriptorAtOnce) {
  e2e::TempDir dir;
  const std::string fifo = dir.file("line");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto p = start({"--watch", fifo});
  const int line = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(line, 0);
  // Waiting on both with nothing coming blocks in one poll: no processor
  // time goes by.
  const long before = e2e::cpu_ticks(p->pid());
  p->wait_quiet(500, 600);
  const long after = e2e::cpu_ticks(p->pid());
  if (before >= 0 && after >= 0) {
    EXPECT_LE(after - before, 5) << "the idle wait spins";
  }

  ASSERT_EQ(write(line, "hello", 5), 5);
  EXPECT_EQ(event(*p, ""), "FD hello");
  EXPECT_EQ(event(*p, "z"), "KEY 2C7A S0");
  EXPECT_EQ(event(*p, "\x1bOP"), "KEY 3B00 S0");
  ASSERT_EQ(write(line, "again", 5), 5);
  EXPECT_EQ(event(*p, ""), "FD again");
  EXPECT_EQ(event(*p, "\x1b"), "KEY 011B S0");  // the Esc delay runs as before
  close(line);
  quit(*p);
}

TEST_F(TerminalDemo, MouseReportsDecode) {
  auto p = start();
  p->mouse_press(3, 10);
  EXPECT_EQ(event(*p, ""), "MOUSE -2 R3 C10");
  p->mouse_drag(4, 12);
  EXPECT_EQ(event(*p, ""), "MOUSE -1 R4 C12");
  p->mouse_release(4, 12);
  EXPECT_EQ(event(*p, ""), "MOUSE -3 R4 C12");
  p->mouse_press(24, 79, true);
  EXPECT_EQ(event(*p, ""), "MOUSE -4 R24 C79");
  p->mouse_release(24, 79, true);
  EXPECT_EQ(event(*p, ""), "MOUSE -5 R24 C79");
  EXPECT_EQ(event(*p, "\x1b[M !!"), "MOUSE -2 R0 C0");  // the older X10 form
  // Tracking with motion while a button is held, in the SGR form.
  EXPECT_NE(p->raw_output().find("\x1b[?1002h"), std::string::npos);
  EXPECT_NE(p->raw_output().find("\x1b[?1006h"), std::string::npos);
  quit(*p);
}

TEST_F(TerminalDemo, CursorFollowsTheDisplay) {
  auto p = start();
  event(*p, "\x1bOQ");  // F2: cursor on at (12, 34)
  ASSERT_TRUE(p->wait_until([&] { return p->cursor_visible(); }));
  EXPECT_EQ(p->cursor_row(), 12);
  EXPECT_EQ(p->cursor_col(), 34);
  event(*p, "\x1bOR");  // F3: off
  EXPECT_TRUE(p->wait_until([&] { return !p->cursor_visible(); }));
  quit(*p);
}

TEST_F(TerminalDemo, SigintIsBreak) {
  auto p = start();
  p->kill(SIGINT);
  EXPECT_EQ(event(*p, ""), "BREAK");
  quit(*p);
}

TEST_F(TerminalDemo, BeepRingsTheBellRateLimited) {
  auto p = start();
  event(*p, "b");
  EXPECT_TRUE(p->wait_until([&] { return p->bells() == 1; }));
  p->send("bbb");  // within the gap: no more rings
  p->wait_quiet();
  EXPECT_EQ(p->bells(), 1);
  quit(*p);
}

TEST_F(TerminalDemo, TerminalIsRestoredAfterSignalsExitAndCrash) {
  for (int sig : {SIGTERM, SIGHUP}) {
    auto p = start();
    p->kill(sig);
    EXPECT_EQ(p->exit_status(), 128 + sig);
    EXPECT_EQ(p->restore_problems(), "") << sig;
  }
  {
    auto p = start({"--exit"});
    p->send("x");
    EXPECT_EQ(p->exit_status(), 3);
    EXPECT_EQ(p->restore_problems(), "");
  }
  {
    auto p = start({"--crash"});
    p->send("x");
    EXPECT_EQ(p->exit_status(), 128 + SIGSEGV);
    EXPECT_EQ(p->restore_problems(), "");
  }
}

TEST_F(TerminalDemo, StopFromOutsideRestoresAndRedrawsOnContinue) {
  auto p = start();
  const std::size_t before = p->raw_output().size();
  p->kill(SIGTSTP);
  // The screen is left, so that the shell can be used while stopped.
  ASSERT_TRUE(p->wait_until([&] { return p->raw_output().find("\x1b[?1049l", before) != std::string::npos; }))
      << p->dump();
  p->kill(SIGCONT);
  ASSERT_TRUE(p->wait_until([&] {
    auto left = p->raw_output().find("\x1b[?1049l", before);
    return p->raw_output().find("\x1b[?1049h", left) != std::string::npos && p->contains("TQ58 terminal demo");
  })) << p->dump();
  p->wait_quiet(100);
  EXPECT_EQ(p->text(1, 0, 3), "╔═╗");
  EXPECT_EQ(event(*p, "z"), "KEY 2C7A S0");
  quit(*p);
}

TEST_F(TerminalDemo, SmallTerminalShowsMessageUntilResized) {
  auto p = std::make_unique<Pty>(std::vector<std::string>{TQ58_TERM_DEMO}, std::vector<std::string>{}, std::string{},
                                 e2e::Options{20, 60});
  ASSERT_TRUE(p->wait_for_text("needs a terminal of at least 80 x 25")) << p->dump();
  EXPECT_FALSE(p->contains("TQ58 terminal demo"));
  p->send("a");  // not typed blind into a screen nobody sees
  p->resize(25, 80);
  ASSERT_TRUE(p->wait_for_text("TQ58 terminal demo")) << p->dump();
  p->wait_quiet(100);
  EXPECT_FALSE(p->contains("needs a terminal"));
  EXPECT_EQ(p->text(1, 0, 3), "╔═╗");
  EXPECT_EQ(p->bg(2, 0x1F).index, 4);
  EXPECT_EQ(event(*p, "z"), "KEY 2C7A S0");
  p->resize(24, 80);
  ASSERT_TRUE(p->wait_for_text("needs a terminal")) << p->dump();
  p->resize(30, 100);
  ASSERT_TRUE(p->wait_for_text("TQ58 terminal demo")) << p->dump();
  quit(*p);
}

TEST_F(TerminalDemo, StandardInputNotATerminalIsAnError) {
  auto r = e2e::run_piped({TQ58_TERM_DEMO});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not a terminal"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}
