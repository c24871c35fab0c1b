// The printer stream with real commands and files in a temporary directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/printer.h"
#include "support/files.h"

namespace fs = std::filesystem;
using platform::PrintError;
using platform::PrintStatus;

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.path();
  }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  testfiles::TempDir tmp_{"tq58prn"};
  fs::path dir_;
};

// A report with every byte a printout may hold (form feed, CR LF, code page
// 437 box lines), and long enough to fill a pipe more than once.
std::string report() {
  std::string s;
  for (int i = 0; i < 2000; ++i) s += "Channel " + std::to_string(i) + "\t\xC4\xC4\xB3 146.5250\r\n";
  return s + "\f";
}

TEST_F(PrinterTest, ACommandGetsTheBytesOnItsInputWithoutAShell) {
  // Blanks and tabs split the words; nothing else is special, so "a>b" is
  // one file name to tee and not a redirection.
  const std::string out = at("a>b");
  platform::PosixPrinter prn;
  ASSERT_TRUE(prn.open("|  tee\t" + out + "  ").ok());
  EXPECT_TRUE(prn.is_open());
  const std::string text = report();
  EXPECT_TRUE(prn.write(text).ok());
  EXPECT_TRUE(prn.close().ok());
  EXPECT_FALSE(prn.is_open());
  EXPECT_EQ(read(out), text);
  EXPECT_FALSE(fs::exists(at("b")));
}

TEST_F(PrinterTest, CommandFailuresAreReported) {
  struct Case {
    std::string dest;
    PrintStatus open;
  };
  const Case cases[] = {
      {"|", {PrintError::NOT_READY, EINVAL}},
      {"| \t ", {PrintError::NOT_READY, EINVAL}},
      {"|tq58-no-such-command -x", {PrintError::NOT_READY, ENOENT}},
      {"|" + at("plain-file"), {PrintError::NOT_READY, EACCES}},  // there, but not a program
  };
  std::ofstream(at("plain-file")) << "not a program";
  for (const Case& c : cases) {
    platform::PosixPrinter prn;
    PrintStatus st = prn.open(c.dest);
    EXPECT_EQ(st.error, c.open.error) << c.dest;
    EXPECT_EQ(st.cause, c.open.cause) << c.dest;
    EXPECT_FALSE(prn.is_open());
  }

  // A command that starts and fails: its status comes back at close.
  platform::PosixPrinter prn;
  ASSERT_TRUE(prn.open("|false").ok());
  prn.write("x");  // may already find it gone
  PrintStatus st = prn.close();
  EXPECT_EQ(st.error, PrintError::COMMAND_FAILED);
  EXPECT_EQ(st.cause, 1);
}

TEST_F(PrinterTest, WritingToACommandThatIsGoneFailsWithoutKillingUs) {
  platform::PosixPrinter prn;
  ASSERT_TRUE(prn.open("|true").ok());
  const std::string big(1 << 20, 'x');  // more than a pipe holds: true never reads
  PrintStatus st = prn.write(big);
  EXPECT_EQ(st.error, PrintError::WRITE_FAULT);
  EXPECT_EQ(st.cause, EPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));  // nothing left to go off later
  EXPECT_TRUE(prn.close().ok());                 // true itself succeeded
}

TEST_F(PrinterTest, ACommandThatDoesNotFinishIsEndedAtClose) {
  platform::PosixPrinter prn;
  prn.close_timeout_ms = 200;
  ASSERT_TRUE(prn.open("|sleep 30").ok());
  auto t0 = std::chrono::steady_clock::now();
  PrintStatus st = prn.close();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
  EXPECT_EQ(st.error, PrintError::COMMAND_FAILED);
  EXPECT_EQ(st.cause, 128 + SIGTERM);
}

// The running state of a process ('R', 'S', 'Z' for one that ended but was
// not reaped yet, ...); 0 when there is none.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const std::size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? 0 : text[paren + 2];
}

// A command that puts a job in the background and ends: the job does not
// outlive the printout, and the command's own status still counts.
TEST_F(PrinterTest, WhatACommandLeftRunningEndsWithIt) {
  struct Case {
    const char* what;
    const char* job;
    const char* end;
    int status;
  };
  const Case cases[] = {
      {"a job that stops at SIGTERM", "sleep 30 &", "exit 0", 0},
      {"a job that ignores SIGTERM", "sh -c 'trap \"\" TERM; sleep 30' &", "exit 3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = at("print.sh"), job = at("job");
    std::ofstream(script) << "#!/bin/sh\n" << c.job << "\necho $! > \"$1\"\ncat > /dev/null\n" << c.end << "\n";
    fs::permissions(script, fs::perms::owner_all);
    platform::PosixPrinter prn;
    ASSERT_TRUE(prn.open("|" + script + " " + job).ok());
    EXPECT_TRUE(prn.write(report()).ok());
    const auto t0 = std::chrono::steady_clock::now();
    const PrintStatus st = prn.close();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
    EXPECT_EQ(st.ok(), c.status == 0);
    EXPECT_EQ(st.cause, c.status);
    const pid_t pid = static_cast<pid_t>(std::stol("0" + read(job)));
    ASSERT_GT(pid, 0);
    // Gone, or ended and waiting for the system to reap it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (process_state(pid) != 0 && process_state(pid) != 'Z' && std::chrono::steady_clock::now() < until)
      ::usleep(10000);
    const char state = process_state(pid);
    EXPECT_TRUE(state == 0 || state == 'Z') << "the background job still runs: " << state;
    if (state != 0 && state != 'Z') ::kill(-::getpgid(pid), SIGKILL);  // the job and what it runs
  }
}

TEST_F(PrinterTest, AFileIsAppendedTo) {
  const std::string path = at("LPT1.txt");
  std::ofstream(path) << "before\n";
  platform::PosixPrinter prn;
  for (const char* page : {"page 1\f", "page 2\f"}) {
    ASSERT_TRUE(prn.open(path).ok());
    EXPECT_TRUE(prn.write(page).ok());
    EXPECT_TRUE(prn.close().ok());
  }
  EXPECT_EQ(read(path), "before\npage 1\fpage 2\f");

  mkfifo(at("fifo").c_str(), 0600);
  struct Case {
    std::string dest;
    int cause;
  };
  const Case cases[] = {
      {"", ENOENT}, {at("none/LPT1"), ENOENT}, {dir_.string(), EISDIR}, {at("fifo"), ENXIO},  // nobody reads it
  };
  for (const Case& c : cases) {
    PrintStatus st = prn.open(c.dest);
    EXPECT_EQ(st.error, PrintError::NOT_READY) << c.dest;
    EXPECT_EQ(st.cause, c.cause) << c.dest;
  }

  ASSERT_TRUE(prn.open("/dev/full").ok());
  PrintStatus st = prn.write("x");
  EXPECT_EQ(st.error, PrintError::WRITE_FAULT);
  EXPECT_EQ(st.cause, ENOSPC);
  EXPECT_TRUE(prn.close().ok());
  EXPECT_EQ(prn.write("x").error, PrintError::WRITE_FAULT);  // not open
}

TEST(FakePrinter, KeepsTheOutputAndFailsWhereTold) {
  platform::FakePrinter prn;
  prn.next_open = {PrintError::NOT_READY, ENOENT};
  EXPECT_EQ(prn.open("|lp").error, PrintError::NOT_READY);
  EXPECT_FALSE(prn.is_open());
  ASSERT_TRUE(prn.open("|lp").ok());
  EXPECT_EQ(prn.destination, "|lp");
  prn.write_failure = {PrintError::WRITE_FAULT, EIO};
  prn.write_budget = 5;
  EXPECT_TRUE(prn.write("abc").ok());
  EXPECT_EQ(prn.write("defg").error, PrintError::WRITE_FAULT);
  EXPECT_EQ(prn.output, "abcde");
  prn.close_result = {PrintError::COMMAND_FAILED, 1};
  EXPECT_EQ(prn.close().error, PrintError::COMMAND_FAILED);
  EXPECT_EQ(prn.opens, 2);
  EXPECT_EQ(prn.closes, 1);
}

}  // namespace
