// The harness itself, on a plain shell: screen text, colours, exit status,
// signals, resize, and the restore check.
#include <gtest/gtest.h>
#include <signal.h>

#include "harness.h"

using e2e::Pty;

namespace {
// Pty cannot be copied, so the returned temporary is built directly in the caller's variable.
Pty sh(const std::string& script, e2e::Options opt = {}) { return Pty({"/bin/sh", "-c", script}, {}, {}, opt); }
}  // namespace

TEST(Harness, ReadsTextColoursAndExitCode) {
  // Row 3 col 5: "hé" with red on blue; then a box line character.
  Pty p = sh("printf '\\033[4;6H\\033[31;44mh\\303\\251\\033[0m \\342\\225\\224'; sleep 0.2; exit 7");
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.wait_for_text("hé ╔")) << p.dump();
  // The length counts screen cells, not bytes: "hé" fills two cells but takes three bytes in
  // UTF-8.
  EXPECT_EQ(p.text(3, 5, 2), "hé");
  // The escape's 4;6 counts from 1, so h lands at row 3, column 5, é at 6, the space at 7 and the
  // box character at 8.
  EXPECT_EQ(p.codepoint(3, 8), 0x2554u);
  EXPECT_EQ(p.fg(3, 5).index, 1);
  EXPECT_EQ(p.bg(3, 5).index, 4);
  EXPECT_TRUE(p.fg(3, 7).is_default);
  EXPECT_EQ(p.exit_status(), 7);
  EXPECT_GT(p.bytes_written(), 10u);
}

TEST(Harness, PassesEnvironmentWorkingDirectoryAndInput) {
  e2e::TempDir dir;
  Pty p({"/bin/sh", "-c", "printf \"[$TERM $FOO $(pwd) $LINES]\"; read x; printf \"<$x>\""}, {"FOO=bar", "LINES=3"},
        dir.path());
  ASSERT_TRUE(p.wait_for_text("[xterm-256color bar " + dir.path() + " 3]")) << p.dump();
  // The terminal's default input mode turns the carriage return into a newline, which ends the
  // shell's read.
  p.send("hello\r");
  ASSERT_TRUE(p.wait_for_text("<hello>")) << p.dump();
  EXPECT_EQ(p.exit_status(), 0);
}

TEST(Harness, ReportsSignalsAndResize) {
  Pty p = sh("trap 'printf \"[$(stty size)]\"' WINCH; printf ready; while :; do sleep 0.05; done", {24, 70});
  // The trap is set before "ready" is printed, so the resize cannot arrive ahead of it.
  ASSERT_TRUE(p.wait_for_text("ready"));
  p.resize(30, 100);
  ASSERT_TRUE(p.wait_for_text("[30 100]")) << p.dump();
  EXPECT_EQ(p.cols(), 100);
  p.kill(SIGTERM);
  // SIGTERM is not trapped and ends the shell: 128 + 15 = 143.
  EXPECT_EQ(p.exit_status(), 128 + SIGTERM);
}

TEST(Harness, RestoreCheckSeesWhatWasLeftBehind) {
  Pty bad = sh("printf '\\033[?1049h\\033[?25l\\033[?1002h'; stty raw -echo; exit 0");
  // The restore check is only meaningful once the program has ended, so the exit is awaited first.
  EXPECT_EQ(bad.exit_status(), 0);
  std::string problems = bad.restore_problems();
  EXPECT_NE(problems.find("alternate screen"), std::string::npos) << problems;
  EXPECT_NE(problems.find("cursor"), std::string::npos) << problems;
  EXPECT_NE(problems.find("1002"), std::string::npos) << problems;
  EXPECT_NE(problems.find("echo"), std::string::npos) << problems;

  Pty good = sh("printf '\\033[?1049h\\033[?25l\\033[?1002h'; printf '\\033[?1002l\\033[?25h\\033[?1049l'");
  EXPECT_EQ(good.exit_status(), 0);
  EXPECT_EQ(good.restore_problems(), "");
}

TEST(Harness, RunsWithoutTerminal) {
  auto r =
      e2e::run_piped({"/bin/sh", "-c", "if [ -t 0 ]; then echo tty; else echo pipe; fi; cat; exit 3"}, {}, {}, "data");
  EXPECT_EQ(r.status, 3);
  // The newline comes from echo; cat adds none after "data".
  EXPECT_EQ(r.out, "pipe\ndata");
}
