// File-system helpers and the colour mapping, on a temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/curses/ncurses_terminal.h"
#include "platform/system.h"
#include "support/files.h"

namespace fs = std::filesystem;

TEST(PlatformSystem, DirectoryAndFileServices) {
  const testfiles::TempDir tmp("tq58sys");
  ASSERT_TRUE(tmp.ok());
  const std::string dir = tmp.path().string();
  std::ofstream(dir + "/DATA.K52") << std::string(2056, 'x');
  fs::create_directory(dir + "/sub");

  EXPECT_TRUE(platform::file_exists(dir + "/DATA.K52"));
  EXPECT_FALSE(platform::file_exists(dir + "/none.k52"));
  // The size is exact in bytes. A directory and a missing file both give -1, which cannot be
  // mistaken for an empty file.
  EXPECT_EQ(platform::file_size(dir + "/DATA.K52"), 2056);
  EXPECT_EQ(platform::file_size(dir + "/sub"), -1);
  EXPECT_EQ(platform::file_size(dir + "/none.k52"), -1);
  EXPECT_TRUE(platform::is_directory(dir + "/sub"));

  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::list_dir(dir, entries));
  // Sorted here so that the test does not depend on the order of the listing. By byte value "."
  // comes before "D" and "D" before "s".
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  // The parent entry ".." is listed and "." is not, hence three entries for one file and one
  // directory.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "..");
  EXPECT_TRUE(entries[0].is_dir);
  EXPECT_EQ(entries[1].name, "DATA.K52");
  EXPECT_EQ(entries[1].size, 2056);
  EXPECT_GT(entries[1].mtime, 0);
  EXPECT_EQ(entries[2].name, "sub");
  EXPECT_TRUE(entries[2].is_dir);
  std::vector<platform::DirEntry> none;
  EXPECT_FALSE(platform::list_dir(dir + "/none", none));

  // The current directory is shared by the whole process, so it is kept here and put back at the
  // end for the tests that follow.
  const std::string before = platform::current_dir();
  ASSERT_TRUE(platform::set_current_dir(dir + "/sub"));
  // Compared in canonical form, because the temporary directory may be reached through a symbolic
  // link.
  EXPECT_EQ(fs::path(platform::current_dir()), fs::canonical(dir + "/sub"));
  EXPECT_FALSE(platform::set_current_dir(dir + "/none"));
  // A change that fails must leave the current directory where it was.
  EXPECT_EQ(fs::path(platform::current_dir()), fs::canonical(dir + "/sub"));
  ASSERT_TRUE(platform::set_current_dir(before));
}

TEST(PlatformSystem, ModificationTimesAndNewDirectories) {
  const testfiles::TempDir tmp("tq58sys");
  ASSERT_TRUE(tmp.ok());
  const std::string dir = tmp.path().string();
  std::ofstream(dir + "/old") << "a";
  std::ofstream(dir + "/new") << "b";
  const auto now = fs::file_time_type::clock::now();
  // The times are set and not waited for, so the distance is exactly 1500 ms.
  fs::last_write_time(dir + "/old", now - std::chrono::milliseconds(1500));
  fs::last_write_time(dir + "/new", now);
  std::int64_t t_old = 0, t_new = 0, none = 7;
  ASSERT_TRUE(platform::file_mtime(dir + "/old", t_old));
  ASSERT_TRUE(platform::file_mtime(dir + "/new", t_new));
  // Finer than seconds: the two are apart by one and a half.
  EXPECT_EQ((t_new - t_old) / 1000000, 1500);
  EXPECT_FALSE(platform::file_mtime(dir + "/none", none));
  // On failure the output argument keeps its old value.
  EXPECT_EQ(none, 7);

  // Missing parents are made too, readable by the user alone.
  EXPECT_TRUE(platform::make_dirs(dir + "/a/b/c"));
  EXPECT_TRUE(platform::is_directory(dir + "/a/b/c"));
  EXPECT_EQ(fs::status(dir + "/a/b").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(platform::make_dirs(dir + "/a/b/c"));     // already there
  EXPECT_FALSE(platform::make_dirs(dir + "/old/sub"));  // a file in the way
}

TEST(PlatformColours, AttributeToTerminalStyle) {
  using platform::TermStyle;
  // The low four bits of attr are the foreground and the high four the background, both renumbered
  // for curses. 0x4E is foreground 14 on background 4, so 11 on 1 with 16 colours. With 8 colours,
  // brightness becomes a flag: 0xCE gives 3 on 1, BOLD for the foreground and BLINK for the
  // background. With 0 colours both numbers are -1 and only flags remain.
  struct Case {
    int attr, colours;
    TermStyle want;
  };
  // curses numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
  const Case cases[] = {
      {0x1F, 16, {15, 4, 0}},
      {0x4E, 16, {11, 1, 0}},
      {0xAE, 16, {11, 10, 0}},
      {0xCE, 16, {11, 9, 0}},
      {0x1F, 8, {7, 4, TermStyle::BOLD}},
      {0xCE, 8, {3, 1, TermStyle::BOLD | TermStyle::BLINK}},
      {0x30, 8, {0, 6, 0}},
      {0x70, 0, {-1, -1, TermStyle::REVERSE}},
      {0x1F, 0, {-1, -1, TermStyle::BOLD}},
      {0x07, 0, {-1, -1, 0}},
      {0xF0, 0, {-1, -1, TermStyle::REVERSE}},
  };
  for (const auto& c : cases) {
    TermStyle got = platform::style_for(static_cast<std::uint8_t>(c.attr), c.colours);
    EXPECT_EQ(got, c.want) << std::hex << c.attr << " with " << std::dec << c.colours;
  }
}

TEST(PlatformColours, AsciiFallbackKeepsBoxShapes) {
  EXPECT_EQ(platform::ascii_fallback('A'), 'A');
  // A negative result is the letter of a line-drawing character in the terminal's alternate set; a
  // positive one is plain ASCII to print as it is.
  EXPECT_EQ(platform::ascii_fallback(0xC9), -'l');  // double corner as a corner
  EXPECT_EQ(platform::ascii_fallback(0xC4), -'q');
  EXPECT_EQ(platform::ascii_fallback(0xBA), -'x');
  EXPECT_EQ(platform::ascii_fallback(0xD9), -'j');
  EXPECT_EQ(platform::ascii_fallback(0x82), 'e');
  // Zero would be neither kind of result, so no byte may map to it. The counter is an int because
  // an 8-bit one would wrap at 256 and never end the loop.
  for (int ch = 0; ch < 256; ++ch) EXPECT_NE(platform::ascii_fallback(static_cast<std::uint8_t>(ch)), 0) << ch;
}
