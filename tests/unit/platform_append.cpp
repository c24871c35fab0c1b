// Appends to a log that several writers share, and the local time in the
// forms the logs and the history show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/append.h"
#include "platform/system.h"
#include "support/files.h"
#include "support/small_disk.h"

namespace {

// Each line carries its writer's number, a running count and 5000 copies of that writer's own
// letter, so a line torn or mixed with another writer's no longer matches the text rebuilt from
// its first field.
TEST(AppendLocked, WritersAtOnceLeaveWholeLinesAndOneHeader) {
  const testfiles::TempDir tmp("tq58append");
  const std::string log = tmp.at("log.csv");
  constexpr int WRITERS = 8, LINES = 150;
  std::vector<std::thread> writers;
  for (int w = 0; w < WRITERS; ++w)
    writers.emplace_back([&log, w] {
      for (int i = 0; i < LINES; ++i) {
        // Longer than a pipe's atomic write, so only the lock keeps it whole.
        const std::string line = std::to_string(w) + "," + std::to_string(i) + "," + std::string(5000, 'a' + w) + "\n";
        ASSERT_EQ(platform::append_locked(log, "writer,line,text\n", line, true), 0);
      }
    });
  for (std::thread& t : writers) t.join();
  std::istringstream in(testfiles::read_text(log));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "writer,line,text");
  // Writers may interleave in any order, but each one's counts must rise by one, since an append
  // returns before that thread starts its next.
  std::vector<int> next(WRITERS, 0);
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    // Conversion stops at the comma; text without a leading number, such as a second header, gives
    // 0 and fails the full comparison below.
    const int w = std::atoi(line.c_str());
    ASSERT_GE(w, 0);
    ASSERT_LT(w, WRITERS);
    EXPECT_EQ(line, std::to_string(w) + "," + std::to_string(next[w]++) + "," + std::string(5000, 'a' + w));
  }
  // The total, 8 * 150 = 1200, also catches lines missing from the end of a writer's run, which
  // the running counts would not show.
  EXPECT_EQ(lines, WRITERS * LINES);
}

TEST(AppendLocked, AnEmptyFileGetsTheHeaderAndAnOldOneOnlyTheText) {
  const testfiles::TempDir tmp("tq58append");
  const std::string log = tmp.at("log.csv");
  ASSERT_EQ(platform::append_locked(log, "h\n", "", true), 0);  // made, with its header
  EXPECT_EQ(testfiles::read_text(log), "h\n");
  ASSERT_EQ(platform::append_locked(log, "h\n", "1\n", true), 0);
  EXPECT_EQ(testfiles::read_text(log), "h\n1\n");
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // append looks at it.
  std::ofstream(tmp.at("old.csv")) << "mine\n";
  ASSERT_EQ(platform::append_locked(tmp.at("old.csv"), "h\n", "2\n", true), 0);
  EXPECT_EQ(testfiles::read_text(tmp.at("old.csv")), "mine\n2\n");
}

TEST(AppendLocked, ALinkIsRefusedWhenNotToBeFollowedAndAFifoWithoutReaderDoesNotWait) {
  const testfiles::TempDir tmp("tq58append");
  std::ofstream(tmp.at("target")) << "kept\n";
  std::filesystem::create_symlink(tmp.at("target"), tmp.at("log.csv"));
  // The result is 0 or an errno value; a refused link must also leave its target untouched.
  EXPECT_EQ(platform::append_locked(tmp.at("log.csv"), "h\n", "x\n", false), ELOOP);
  EXPECT_EQ(testfiles::read_text(tmp.at("target")), "kept\n");
  EXPECT_EQ(platform::append_locked(tmp.at("log.csv"), "h\n", "x\n", true), 0);  // one the user names
  EXPECT_EQ(testfiles::read_text(tmp.at("target")), "kept\nx\n");
  ASSERT_EQ(mkfifo(tmp.at("fifo").c_str(), 0600), 0);
  // Opening a FIFO for writing normally blocks until a reader comes; ENXIO is what a non-blocking
  // open gives instead.
  EXPECT_EQ(platform::append_locked(tmp.at("fifo"), "h\n", "x\n", true), ENXIO);
  EXPECT_EQ(platform::append_locked(tmp.at("none/log.csv"), "h\n", "x\n", true), ENOENT);
}

// Only the missing part of the line end is added: a file ending in a bare \r gains just \n.
TEST(AppendLocked, ALastLineWithoutItsLineEndGetsOneBeforeTheText) {
  const struct {
    std::string held, text, after;
  } cases[] = {
      {"h\r\n1,a", "2,b\r\n", "h\r\n1,a\r\n2,b\r\n"},  // a spreadsheet saved it so
      {"h\r\n1,a\r", "2,b\r\n", "h\r\n1,a\r\n2,b\r\n"},
      {"h\n1,a", "2,b\n", "h\n1,a\n2,b\n"},
      {"h\r\n1,a\r\n", "2,b\r\n", "h\r\n1,a\r\n2,b\r\n"},
      {"h\r\n1,a", "", "h\r\n1,a"},  // nothing to add: left as it is
  };
  const testfiles::TempDir tmp("tq58append");
  for (const auto& c : cases) {
    // Opening truncates, so each case starts afresh; binary mode keeps \r and \n exactly as
    // written.
    std::ofstream(tmp.at("log.csv"), std::ios::binary) << c.held;
    ASSERT_EQ(platform::append_locked(tmp.at("log.csv"), "h\r\n", c.text, true), 0);
    EXPECT_EQ(testfiles::read_text(tmp.at("log.csv")), c.after) << c.held;
  }
}

TEST(AppendLocked, ALineTheFullDiskCutsShortIsTakenOutAgain) {
  const testfiles::SmallDisk disk(16);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string log = disk.at("log.csv");
  // The log a few bytes short of its page, the rest of the disk full: the
  // next line goes in only in part.
  const std::string held = "h\r\n" + std::string(4096 - 2 - 10, 'x') + "\r\n";
  // That is 3 + 4084 + 2 = 4089 bytes, leaving 7 in a 4096-byte page for a line of 102.
  std::ofstream(log, std::ios::binary) << held;
  disk.fill();
  const std::string line = std::string(100, 'y') + "\r\n";
  EXPECT_EQ(platform::append_locked(log, "h\r\n", line, true), ENOSPC);
  EXPECT_EQ(testfiles::read_text(log), held);
  disk.free();
  ASSERT_EQ(platform::append_locked(log, "h\r\n", line, true), 0);
  EXPECT_EQ(testfiles::read_text(log), held + line);
  // A new log on a full disk keeps no header without its line.
  disk.fill();
  // The header alone, 5002 bytes, is larger than one 4096-byte page.
  EXPECT_NE(platform::append_locked(disk.at("new.csv"), std::string(5000, 'h') + "\r\n", "", true), 0);
  EXPECT_EQ(testfiles::read_text(disk.at("new.csv")), "");
}

TEST(LocalTime, TheFormsOfTheLogAndTheHistory) {
  const char* tz = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv; afterwards tz only tells whether
  // the variable was set.
  const std::string old = tz ? tz : "";
  // POSIX reverses the sign: CET-1 is one hour east of UTC, with no summer time, so the offset is
  // +01:00 all year.
  setenv("TZ", "CET-1", 1);
  tzset();
  EXPECT_EQ(platform::local_date_time(0), "1970-01-01 01:00:00");
  EXPECT_EQ(platform::local_date_time(1798013730), "2026-12-23 09:15:30");
  const std::string iso = platform::local_time_iso();
  // Ten characters of date, the T, eight of time and six of offset make 25.
  EXPECT_EQ(iso.size(), 25u) << iso;
  EXPECT_EQ(iso.substr(10, 1), "T");
  EXPECT_EQ(iso.substr(19), "+01:00");
  EXPECT_EQ(platform::local_timestamp().substr(0, 8), iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2));
  if (tz)
    setenv("TZ", old.c_str(), 1);
  else
    unsetenv("TZ");
  // The C library takes up the restored zone here, so later tests in the process do not run in
  // CET.
  tzset();
}

}  // namespace
