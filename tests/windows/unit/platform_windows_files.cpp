// Files on Windows: the atomic save, the shared log, the names of paths,
// and where the program keeps its own files.
// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/listing.h"
#include "platform/append.h"
#include "platform/atomic_write.h"
#include "platform/system.h"
#include "platform/xdg.h"
#include "support/env.h"
#include "support/files.h"

namespace {

// Hands the string over as raw bytes with its own length, so a NUL or a control character inside
// it is written like any other. The result is passed on as it comes: the tests below read 0 as
// success and anything else as an errno value.
int write_text(const std::string& path, const std::string& text,
               platform::WriteRule rule = platform::WriteRule::FOLLOW_LINK) {
  return platform::write_file_atomic(path, reinterpret_cast<const unsigned char*>(text.data()), text.size(), rule);
}

// Counts what lies directly in the directory, whatever its name, so a leftover temporary file
// shows up without the test knowing what it would be called. Subdirectories count as one entry and
// are not entered.
std::size_t entries(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(WindowsAtomicWrite, ReplacesWholeAndLeavesNoTemporaryFile) {
  const testfiles::TempDir tmp("tq58winsave");
  const std::string f = tmp.at("CUSTOMER.K52");
  ASSERT_EQ(write_text(f, "first"), 0);
  ASSERT_EQ(write_text(f, "second, longer"), 0);
  EXPECT_EQ(testfiles::read_text(f), "second, longer");
  EXPECT_EQ(entries(tmp.path()), 1u);
  // Bytes as they are: no CR before LF, no end at 1Ah.
  const std::string bytes = std::string(
      "a\nb\x1A"
      "c\r\n",
      7);
  // The seven bytes are a, LF, b, 1Ah, c, CR, LF. The literal is split after \x1A because the c
  // would otherwise be read as a further hex digit of the escape.
  ASSERT_EQ(write_text(f, bytes), 0);
  EXPECT_EQ(testfiles::read_text(f), bytes);
}

TEST(WindowsAtomicWrite, RefusalsLeaveWhatWasThere) {
  const testfiles::TempDir tmp("tq58winsave");
  const std::string kept = tmp.at("KEPT.K52");
  ASSERT_EQ(write_text(kept, "old"), 0);
  ASSERT_TRUE(SetFileAttributesW(std::filesystem::path(kept).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(write_text(kept, "new"), EACCES);  // a file kept read-only is not replaced
  // With the read-only attribute gone, the next refusal can come only from the NEW_FILE rule and
  // the name already being there.
  SetFileAttributesW(std::filesystem::path(kept).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(write_text(kept, "new", platform::WriteRule::NEW_FILE), EEXIST);
  EXPECT_EQ(testfiles::read_text(kept), "old");
  std::filesystem::create_directory(tmp.path() / "DIR.K52");
  EXPECT_EQ(write_text(tmp.at("DIR.K52"), "x"), EISDIR);
  EXPECT_EQ(write_text(tmp.at("no such folder\\X.K52"), "x"), ENOENT);
  // KEPT.K52 and DIR.K52: none of the refused writes left a file of its own behind.
  EXPECT_EQ(entries(tmp.path()), 2u);
  // A new name is taken.
  EXPECT_EQ(write_text(tmp.at("NEW.K52"), "n", platform::WriteRule::NEW_FILE), 0);
  EXPECT_EQ(testfiles::read_text(tmp.at("NEW.K52")), "n");
}

// Four threads append 50 lines each to one log that does not exist yet, so they also compete to
// write the header. Each line is 5000 copies of the thread's letter and a LF, which makes any
// interleaving visible.
TEST(WindowsAppend, WritersAtOnceLeaveWholeLinesAndOneHeader) {
  const testfiles::TempDir tmp("tq58winlog");
  const std::string log = tmp.at("programming-log.csv");
  constexpr int WRITERS = 4, LINES = 50;
  std::vector<std::thread> writers;
  for (int w = 0; w < WRITERS; ++w)
    writers.emplace_back([&log, w] {
      for (int i = 0; i < LINES; ++i) {
        const std::string line = std::string(5000, static_cast<char>('a' + w)) + "\n";
        EXPECT_EQ(platform::append_locked(log, "header\n", line, true), 0);
      }
    });
  for (std::thread& t : writers) t.join();
  const std::string text = testfiles::read_text(log);
  // rfind from position 0 can match only at the very start, so this is a prefix test. The next
  // search starts at 1 to find a second header; the lines, each of a single repeated letter,
  // cannot contain the word.
  ASSERT_EQ(text.rfind("header\n", 0), 0u);
  EXPECT_EQ(text.find("header", 1), std::string::npos);
  std::size_t lines = 0;
  // Starts behind the 7 bytes of the header and steps by 5001, the length of a line with its LF.
  // The first byte of a line gives its letter, and the first different byte must be 5000 further
  // on.
  for (std::size_t at = 7; at < text.size(); at += 5001, ++lines) {
    ASSERT_EQ(text.find_first_not_of(text[at], at), at + 5000) << "a mixed line at " << at;
  }
  EXPECT_EQ(lines, static_cast<std::size_t>(WRITERS * LINES));
}

TEST(WindowsPaths, AbsoluteAndTheLastSeparator) {
  const std::pair<const char*, bool> absolute[] = {
      {"C:\\TQ58\\A.K52", true}, {"c:/tq58/a.k52", true}, {"\\\\server\\share\\A.K52", true},
      {"\\TQ58\\A.K52", true},   {"/tmp/A.K52", true},    {"A.K52", false},
      {"C:A.K52", false},        {"sub\\A.K52", false},   {"", false},
  };
  // A path from the root without a drive counts as absolute here, while C:A.K52 does not: it
  // depends on the current directory of drive C.
  for (const auto& [path, is] : absolute) EXPECT_EQ(platform::is_absolute_path(path), is) << path;
  EXPECT_EQ(platform::last_path_separator("C:\\dir.x\\name"), 8u);
  // Either kind of slash separates, and the later one wins: the backslash is at 2, the slash at 4.
  EXPECT_EQ(platform::last_path_separator("C:\\a/b"), 4u);
  EXPECT_EQ(platform::last_path_separator("name"), std::string::npos);
}

TEST(WindowsUserDirs, SettingsRoamAndTheRestStaysOnTheMachine) {
  testenv::ScopedEnv roaming("APPDATA", "C:\\Users\\dealer\\AppData\\Roaming");
  testenv::ScopedEnv local("LOCALAPPDATA", "C:\\Users\\dealer\\AppData\\Local");
  EXPECT_EQ(platform::user_dir(platform::UserDir::CONFIG), "C:\\Users\\dealer\\AppData\\Roaming\\TQ58");
  EXPECT_EQ(platform::user_dir(platform::UserDir::DATA), "C:\\Users\\dealer\\AppData\\Local\\TQ58");
  EXPECT_EQ(platform::user_dir(platform::UserDir::CACHE), "C:\\Users\\dealer\\AppData\\Local\\TQ58");
  // A relative value is no place: the shell's known folder is asked instead.
  testenv::ScopedEnv relative("APPDATA", "Roaming");
  const std::string config = platform::user_dir(platform::UserDir::CONFIG);
  // The folder differs from one machine to the next and may not be found, so an empty answer
  // passes too; what must not come back is a path built on the relative value.
  EXPECT_TRUE(config.empty() || platform::is_absolute_path(config)) << config;
  EXPECT_NE(config, "Roaming\\TQ58");
}

TEST(WindowsSystem, TheDataFilesLieBesideTheProgram) {
  EXPECT_FALSE(platform::executable_dir().empty());
  EXPECT_EQ(platform::data_dir(), platform::executable_dir());
  EXPECT_TRUE(platform::file_exists(platform::data_dir() + "\\DEFAULTV.K52"));
}

}  // namespace

namespace {

TEST(WindowsListing, TheDrivesComeAfterTheDirectoriesAndLeadToTheirRoots) {
  // The listing is of the current directory, so the test moves into one of its own. On leaving,
  // the old directory is restored before the temporary one is removed.
  const testfiles::TempCwd cwd("tq58windrives");
  std::filesystem::create_directory("SUB");
  testfiles::put("A.K52", {1});
  const Directory d("*.K52", 0);
  std::vector<std::string> names;
  for (int i = 0; i < d.count(); ++i) names.push_back(d[i].name + (d[i].is_dir() ? "/" : ""));
  // The drives depend on the machine, so the expected names are built from the same call and the
  // test checks their place: after the directories, before the files.
  const std::vector<std::string> drives = platform::drives();
  ASSERT_FALSE(drives.empty());  // C: at least
  std::vector<std::string> want = {"../", "SUB/"};
  for (const std::string& drive : drives) want.push_back(drive + "/");
  want.push_back("A.K52");
  EXPECT_EQ(names, want);
  ASSERT_TRUE(platform::set_current_dir("C:"));
  EXPECT_EQ(platform::current_dir().substr(0, 2), "C:");
}

}  // namespace
