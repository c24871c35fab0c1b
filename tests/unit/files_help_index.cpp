// The help index: built from a help file, written where it can be, read
// back, and rebuilt when the help file is newer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/help.h"
#include "files/helpfile.h"
#include "platform/system.h"
#include "support/env.h"
#include "support/files.h"
#include "ui/colors.h"

namespace fs = std::filesystem;

namespace {

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Text before any marker, two markers with the number 1, a line of 70
// characters, a topic of 41 lines and a marker with words after its number.
std::string sample_help() {
  std::string s = "Text before any topic\r\n";
  s += "\\1\r\nThe first one\r\n";
  s += "\\ 2 words after the number\r\nShort\r\n" + std::string(59, 'a') + std::string(11, 'b') + "\r\n";
  s += "\\1\r\nThe second one\r\n";
  s += "\\3\r\n";
  for (int i = 1; i <= 41; ++i) s += "Line " + std::to_string(i) + "\r\n";
  return s;
}

class HelpIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.ok());
    dir = tmp.path().string();
    places.dirs = {dir};
    places.cache_dir = dir + "/cache";
  }
  testfiles::TempDir tmp{"tq58help"};
  std::string dir;
  HelpPlaces places;
};

// Where the text after a marker line starts.
long offset_after(const std::string& help, const std::string& marker_line) {
  return static_cast<long>(help.find(marker_line) + marker_line.size());
}

TEST_F(HelpIndex, BuiltFromTheHelpFileWrittenBesideItAndReadBack) {
  const std::string text = sample_help();
  spit(dir + "/TQ58.HLP", text);
  Help help("TQ58", menu3_atr, places);
  EXPECT_EQ(help.help_path(), dir + "/TQ58.HLP");
  EXPECT_EQ(help.index_path(), dir + "/TQ58.HDX");

  // One line per marker in file order; the text before the first marker
  // belongs to none.
  const long t1 = offset_after(text, "\\1\r\n");
  const long t2 = offset_after(text, "\\ 2 words after the number\r\n");
  const long t1b = offset_after(text, "b\r\n\\1\r\n");
  const long t3 = offset_after(text, "\\3\r\n");
  const std::string expected = "1, " + std::to_string(t1) + "\n2, " + std::to_string(t2) + "\n1, " +
                               std::to_string(t1b) + "\n3, " + std::to_string(t3) + "\n";
  EXPECT_EQ(testfiles::read_text(dir + "/TQ58.HDX"), expected);
  ASSERT_EQ(help.index().size(), 4u);
  EXPECT_EQ(help.index()[0].topic, 1);
  EXPECT_EQ(help.index()[0].offset, t1);
  EXPECT_EQ(help.index()[2].offset, t1b);

  // A topic ends at the next marker; line ends are cut off.
  ASSERT_EQ(help.read(t1), 1);
  EXPECT_EQ(help.lines()[0], "The first one");
  // The line of 70 characters shows as 59 and 11.
  ASSERT_EQ(help.read(t2), 3);
  EXPECT_EQ(help.lines()[0], "Short");
  EXPECT_EQ(help.lines()[1], std::string(59, 'a'));
  EXPECT_EQ(help.lines()[2], std::string(11, 'b'));
  // Of 41 lines only the first 40 are read.
  ASSERT_EQ(help.read(t3), 40);
  EXPECT_EQ(help.lines()[39], "Line 40");
  // Past the end of the file nothing is read.
  EXPECT_EQ(help.read(static_cast<long>(text.size()) + 10), 0);
}

TEST_F(HelpIndex, LineEndsAndLinesOfExactlyTheWidth) {
  // A line of 59 characters is one line, not one and an empty one; a file
  // with bare LF line ends and a last line without one reads as well.
  const std::string text = "\\7\r\n" + std::string(59, 'x') + "\r\n\r\n" + std::string(118, 'y') + "\nlast";
  spit(dir + "/TQ58.HLP", text);
  Help help("TQ58", menu3_atr, places);
  ASSERT_EQ(help.index().size(), 1u);
  ASSERT_EQ(help.read(help.index()[0].offset), 5);
  EXPECT_EQ(help.lines()[0], std::string(59, 'x'));
  EXPECT_EQ(help.lines()[1], "");
  EXPECT_EQ(help.lines()[2], std::string(59, 'y'));
  EXPECT_EQ(help.lines()[3], std::string(59, 'y'));
  EXPECT_EQ(help.lines()[4], "last");
}

// A line ends at its last CR, wherever that is in a line longer than a
// topic shows; a marker's number is read past any number of blanks.
TEST_F(HelpIndex, LinesEndAtTheirLastCrHoweverLong) {
  const std::string shown(40 * 59, 'x');
  struct Case {
    const char* what;
    std::string line;
    std::string first, last;
    int count;
  };
  const Case cases[] = {
      {"a CR inside", "ab\rcd\r\n", "ab\rcd", "ab\rcd", 1},
      {"a CR after what is shown", shown + "yy\ryy\r\n", std::string(59, 'x'), std::string(59, 'x'), 40},
      {"the last CR inside what is shown", std::string(100, 'x') + "\r" + std::string(3000, 'z') + "\n",
       std::string(59, 'x'), std::string(41, 'x'), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spit(dir + "/TQ58.HLP", "\\" + std::string(5000, ' ') + "8\r\n" + c.line + "\\9\r\n");
    HelpFile help;
    ASSERT_EQ(help.open("TQ58", places), FileRead::OK);
    help.scan();
    ASSERT_EQ(help.index().size(), 2u);
    EXPECT_EQ(help.index()[0].topic, 8);
    const std::vector<std::string> lines = help.read(help.index()[0].offset);
    ASSERT_EQ(static_cast<int>(lines.size()), c.count);
    EXPECT_EQ(lines.front(), c.first);
    EXPECT_EQ(lines.back(), c.last);
  }
}

// A help file that is one huge line (here 256 MiB, mostly a hole of NULs
// on the disk) is indexed and read through a block at a time: the memory
// used stays small, and the topics after it are found.
TEST_F(HelpIndex, AHugeLineIsNeverHeldWhole) {
  constexpr long HOLE = 256L << 20;
  const std::string path = dir + "/TQ58.HLP";
  {
    std::ofstream out(path, std::ios::binary);
    out << "\\1\r\n";
    out.seekp(HOLE);
    out << "\r\n\\2\r\nAfter the long one\r\n";
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto peak_kib = [] {
      struct rusage ru {};
      getrusage(RUSAGE_SELF, &ru);
      return ru.ru_maxrss;
    };
    const long before = peak_kib();
    HelpFile help;
    if (help.open("TQ58", places) != FileRead::OK || !help.build_index()) ::_exit(2);
    const HelpFile::Entry* one = help.find(1);
    const HelpFile::Entry* two = help.find(2);
    if (!one || !two) ::_exit(3);
    const std::vector<std::string> first = help.read(one->offset), second = help.read(two->offset);
    const bool read_ok = first.size() == 40 && first[39] == std::string(59, '\0') && second.size() == 1 &&
                         second[0] == "After the long one";
    const long grown = peak_kib() - before;
    ::_exit(!read_ok ? 4 : grown > 32 * 1024 ? 5 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not opened, 3: topics not found, 4: topics read wrong, "
                                       "5: more than 32 MiB of memory";
}

TEST_F(HelpIndex, IndexTextIsReadAsTheProgramWritesIt) {
  const std::vector<HelpFile::Entry> entries{{1, 0}, {-4, 12}, {300, 123456789}};
  EXPECT_EQ(HelpFile::index_text(entries), "1, 0\n-4, 12\n300, 123456789\n");
  const auto back = HelpFile::parse_index(HelpFile::index_text(entries));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].topic, -4);
  EXPECT_EQ(back[2].offset, 123456789);
  // Without the blank, and up to the first line that is no entry.
  const auto some = HelpFile::parse_index("5,10\n6 ,20\n7, 30\n");
  ASSERT_EQ(some.size(), 1u);
  EXPECT_EQ(some[0].topic, 5);
  EXPECT_TRUE(HelpFile::parse_index("").empty());
  EXPECT_TRUE(HelpFile::parse_index("99999999999, 1\n").empty());
}

// A file of nothing but markers, or an index of that many lines, fills no
// memory: the first MAX_INDEX_ENTRIES are kept.
TEST_F(HelpIndex, AtMostTenThousandTopicsAreIndexed) {
  std::string help, index;
  for (std::size_t i = 1; i <= HelpFile::MAX_INDEX_ENTRIES + 5; ++i) {
    help += "\\" + std::to_string(i) + "\n";
    index += std::to_string(i) + ", 0\n";
  }
  spit(dir + "/TQ58.HLP", help);
  HelpFile file;
  ASSERT_EQ(file.open("TQ58", places), FileRead::OK);
  file.scan();
  EXPECT_EQ(file.index().size(), HelpFile::MAX_INDEX_ENTRIES);
  EXPECT_EQ(file.index().back().topic, 10000);
  EXPECT_EQ(HelpFile::parse_index(index).size(), HelpFile::MAX_INDEX_ENTRIES);
}

TEST_F(HelpIndex, AFreshIndexIsUsedAndAnOlderOneRebuilt) {
  spit(dir + "/TQ58.HLP", "\\1\r\nOne\r\n");
  { Help help("TQ58", menu3_atr, places); }
  // An index not older than the help file is taken as it is, even when it
  // does not match (nothing checks its content).
  spit(dir + "/TQ58.HDX", "1, 2\n");
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(dir + "/TQ58.HLP", now - std::chrono::seconds(20));
  fs::last_write_time(dir + "/TQ58.HDX", now - std::chrono::seconds(10));
  {
    Help help("TQ58", menu3_atr, places);
    ASSERT_EQ(help.index().size(), 1u);
    EXPECT_EQ(help.index()[0].offset, 2);
  }
  // A help file newer than its index makes the next start rebuild it.
  fs::last_write_time(dir + "/TQ58.HLP", now);
  Help help("TQ58", menu3_atr, places);
  EXPECT_EQ(testfiles::read_text(dir + "/TQ58.HDX"), "1, 4\n");
  ASSERT_EQ(help.index().size(), 1u);
  EXPECT_EQ(help.index()[0].offset, 4);
}

TEST_F(HelpIndex, GoesToTheCacheWhenTheHelpFilesDirectoryCannotTakeIt) {
  spit(dir + "/TQ58.HLP", "\\1\r\nOne\r\n");
  // Something that is not a file holds the index's name beside the help
  // file, so nothing can be written there.
  fs::create_directory(dir + "/TQ58.HDX");
  std::string cached;
  {
    Help help("TQ58", menu3_atr, places);
    cached = help.index_path();
    EXPECT_EQ(fs::path(cached).parent_path(), fs::path(dir + "/cache"));
    EXPECT_EQ(fs::path(cached).extension(), ".HDX");
    EXPECT_EQ(testfiles::read_text(cached), "1, 4\n");
  }
  // The next start finds it there; another help file of the same name in
  // another place gets an index of its own.
  const auto stamp = fs::last_write_time(cached);
  {
    Help help("TQ58", menu3_atr, places);
    EXPECT_EQ(help.index_path(), cached);
    EXPECT_EQ(fs::last_write_time(cached), stamp);
  }
  // A new help file in the same place is not read through the index of the
  // old one, even when it has an older time (as an install may leave it).
  spit(dir + "/TQ58.HLP", "Words\r\n\\1\r\nOne\r\n");
  fs::last_write_time(dir + "/TQ58.HLP", stamp - std::chrono::seconds(100));
  {
    Help help("TQ58", menu3_atr, places);
    EXPECT_NE(help.index_path(), cached);
    ASSERT_EQ(help.index().size(), 1u);
    EXPECT_EQ(help.index()[0].offset, 11);
  }
  fs::create_directory(dir + "/other");
  spit(dir + "/other/TQ58.HLP", "\\2\r\nTwo\r\n");
  fs::create_directory(dir + "/other/TQ58.HDX");
  HelpPlaces other = places;
  other.dirs = {dir + "/other"};
  Help help("TQ58", menu3_atr, other);
  EXPECT_NE(help.index_path(), cached);
  EXPECT_EQ(testfiles::read_text(cached), "1, 4\n");
  ASSERT_EQ(help.index().size(), 1u);
  EXPECT_EQ(help.index()[0].topic, 2);
}

TEST_F(HelpIndex, TheHelpFileIsLookedUpInTheDirectoriesInOrder) {
  fs::create_directory(dir + "/first");
  fs::create_directory(dir + "/second");
  spit(dir + "/second/TQ58.HLP", "\\1\r\nSecond\r\n");
  places.dirs = {dir + "/first", dir + "/second"};
  {
    Help help("TQ58", menu3_atr, places);
    EXPECT_EQ(help.help_path(), dir + "/second/TQ58.HLP");
    EXPECT_EQ(help.index_path(), dir + "/second/TQ58.HDX");
  }
  spit(dir + "/first/TQ58.HLP", "\\1\r\nFirst\r\n");
  Help help("TQ58", menu3_atr, places);
  EXPECT_EQ(help.help_path(), dir + "/first/TQ58.HLP");
}

}  // namespace

namespace {

using testenv::ScopedEnv;

TEST(HelpPlaces, CurrentDirectoryThenDataDirectoryAndTheUsersCache) {
  ScopedEnv home("HOME", "/home/dealer");
  {
    ScopedEnv xdg("XDG_CACHE_HOME", "/var/cache/dealer");
    const HelpPlaces p = HelpPlaces::standard();
    ASSERT_GE(p.dirs.size(), 2u);
    EXPECT_EQ(p.dirs[0], "");
    EXPECT_EQ(p.dirs[1], platform::data_dir());
    EXPECT_EQ(p.cache_dir, "/var/cache/dealer/tq58");
  }
  // A relative XDG_CACHE_HOME is not valid: the default takes its place.
  for (const char* xdg : {"relative/cache", "", static_cast<const char*>(nullptr)}) {
    ScopedEnv unset("XDG_CACHE_HOME", xdg);
    EXPECT_EQ(HelpPlaces::standard().cache_dir, "/home/dealer/.cache/tq58") << (xdg ? xdg : "unset");
  }
}

// The build ships the index with the help text: the same bytes the program
// would write, and taken as it is, so that an installed program never has to
// write into its data directory.
TEST_F(HelpIndex, TheShippedIndexIsTheProgramsOwnAndIsTakenAsItIs) {
  const std::string shipped = TQ58_BUILD_DATADIR;
  fs::copy_file(shipped + "/TQ58.HLP", dir + "/TQ58.HLP");
  { Help built("TQ58", menu3_atr, places); }
  EXPECT_EQ(testfiles::read_text(shipped + "/TQ58.HDX"), testfiles::read_text(dir + "/TQ58.HDX"));
  EXPECT_GE(fs::last_write_time(shipped + "/TQ58.HDX"), fs::last_write_time(shipped + "/TQ58.HLP"));

  HelpPlaces installed;
  installed.dirs = {shipped};
  installed.cache_dir = dir + "/cache";
  Help help("TQ58", menu3_atr, installed);
  EXPECT_EQ(help.index_path(), shipped + "/TQ58.HDX");
  EXPECT_FALSE(help.index().empty());
  EXPECT_FALSE(fs::exists(dir + "/cache"));  // nothing built
}

}  // namespace
