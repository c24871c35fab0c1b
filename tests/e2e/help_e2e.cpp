// The help viewer in the built program: F1 on a menu item, on a page
// line and on a grid column shows the shipped topic, and the help index is rebuilt, or written
// to the cache, as the help file and its directory require.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "harness.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;
namespace fs = std::filesystem;

namespace {

using e2e::clean_env;

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The first line of a topic of the shipped help file.
std::string first_line_of(int topic) {
  const std::string text = "\n" + e2e::read_text(std::string(TQ58_BINARY_DIR) + "/share/tq58/TQ58.HLP");
  const std::string marker = "\n\\" + std::to_string(topic) + "\r\n";
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return "<no topic " + std::to_string(topic) + ">";
  at += marker.size();
  return text.substr(at, text.find("\r\n", at) - at);
}

// The box's first text line is at row 6, column 11.
std::string shown(const Pty& p, const std::string& expected) {
  return p.text(6, 11, static_cast<int>(expected.size()));
}

void close_help(Pty& p, const std::string& text) {
  p.send_esc();
  ASSERT_TRUE(p.wait_until([&] { return !p.contains(text); })) << p.dump();
}

void quit(Pty& p) {
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

TEST(HelpE2E, F1OnAMenuItemShowsItsTopic) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.send(e2e::alt('c'));  // Common, on Hardware: topic 7
  ASSERT_TRUE(p.wait_for_text("Hardware dependent data")) << p.dump();
  p.send(keys::F1);
  const std::string title = first_line_of(7);
  ASSERT_TRUE(p.wait_for_text(title)) << p.dump();
  EXPECT_EQ(shown(p, title), title);
  EXPECT_EQ(p.text(5, 39, 4), "HELP");
  // More than ten lines: the scrolling box with its mark below.
  EXPECT_EQ(p.text(16, 60, 6), "More \u25BC");
  p.send(keys::PgDn);
  ASSERT_TRUE(p.wait_until([&] { return p.text(5, 60, 6) == "More \u25B2"; })) << p.dump();
  close_help(p, "More ");
  quit(p);
}

TEST(HelpE2E, F1OnAPageLineShowsItsTopic) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.send(e2e::alt('c'));
  ASSERT_TRUE(p.wait_for_text("Hardware dependent data")) << p.dump();
  p.send("s");
  ASSERT_TRUE(p.wait_for_text("Scan Parameters")) << p.dump();
  p.send(keys::Down);
  p.send(keys::Down);
  p.send(keys::Down);
  ASSERT_TRUE(p.wait_for_text("Radio will transpond")) << p.dump();
  p.send(keys::F1);  // Talk Back: help base 99 + line 4
  const std::string title = first_line_of(103);
  ASSERT_TRUE(p.wait_for_text(title)) << p.dump();
  EXPECT_EQ(shown(p, title), title);
  close_help(p, title);
  // Back on the page, which still works.
  EXPECT_TRUE(p.contains("Scan Parameters"));
  p.send_esc();
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Scan Parameters"); })) << p.dump();
  quit(p);
}

// F1 in the channel grid: the cursor column's topic, 300 + column.
TEST(HelpE2E, F1OnAGridColumnShowsItsTopic) {
  e2e::TempDir dir;
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  p.send(keys::F1);  // the Ch# column
  const std::string chnr = first_line_of(300);
  ASSERT_TRUE(p.wait_for_text(chnr)) << p.dump();
  EXPECT_EQ(shown(p, chnr), chnr);
  close_help(p, chnr);
  p.send(keys::Right);  // the Receive column
  p.wait_quiet();
  p.send(keys::F1);
  const std::string receive = first_line_of(301);
  ASSERT_TRUE(p.wait_for_text(receive)) << p.dump();
  EXPECT_EQ(shown(p, receive), receive);
  close_help(p, receive);
  quit(p);
}

// Help, Other: the general topic 1.
void show_general_help(Pty& p, const std::string& text) {
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.send(e2e::alt('h'));
  ASSERT_TRUE(p.wait_for_text("Information on TQ58")) << p.dump();
  p.send("o");
  ASSERT_TRUE(p.wait_for_text(text)) << p.dump();
  EXPECT_EQ(shown(p, text), text);
  close_help(p, text);
}

TEST(HelpE2E, AHelpFileNewerThanItsIndexIsIndexedAgainAtTheNextStart) {
  e2e::TempDir dir;
  spit(dir.file("TQ58.HLP"), "\\1\r\nVersion one\r\n");
  {
    Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
    show_general_help(p, "Version one");
    quit(p);
  }
  // Written beside the help file of the working directory.
  EXPECT_EQ(e2e::read_text(dir.file("TQ58.HDX")), "1, 4\n");
  spit(dir.file("TQ58.HLP"), "Some words\r\n\\1\r\nVersion two\r\n");
  const auto index_time = fs::last_write_time(dir.file("TQ58.HDX"));
  fs::last_write_time(dir.file("TQ58.HLP"), index_time + std::chrono::seconds(5));
  {
    Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
    show_general_help(p, "Version two");
    quit(p);
  }
  EXPECT_EQ(e2e::read_text(dir.file("TQ58.HDX")), "1, 16\n");
}

TEST(HelpE2E, AnIndexThatCannotGoBesideTheHelpFileGoesToTheCache) {
  e2e::TempDir dir;
  spit(dir.file("TQ58.HLP"), "\\1\r\nFrom the cache\r\n");
  fs::create_directory(dir.file("TQ58.HDX"));  // nothing can be written under this name
  std::vector<std::string> env = clean_env(dir);
  env.push_back("XDG_CACHE_HOME=" + dir.file("cache"));
  {
    Pty p({TQ58_BINARY}, env, dir.path());
    show_general_help(p, "From the cache");
    quit(p);
  }
  int indexes = 0;
  for (const auto& e : fs::directory_iterator(dir.file("cache/tq58"))) {
    EXPECT_EQ(e.path().extension(), ".HDX");
    EXPECT_EQ(e2e::read_text(e.path().string()), "1, 4\n");
    ++indexes;
  }
  EXPECT_EQ(indexes, 1);
}

// A help file that is one line of 512 MiB (a hole of NULs on the disk):
// the program starts, indexes it and shows the topic after it, holding a
// small part of it at any time.
TEST(HelpE2E, AHelpFileOfOneHugeLineKeepsTheMemorySmall) {
  e2e::TempDir dir;
  {
    std::ofstream out(dir.file("TQ58.HLP"), std::ios::binary);
    out << "\\5\r\n";
    out.seekp(512L << 20);
    out << "\r\n\\1\r\nAfter the huge line\r\n";
  }
  Pty p({TQ58_BINARY}, clean_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index", 20000)) << p.dump();
  show_general_help(p, "After the huge line");
  // The most memory the program held so far, in kB.
  const std::string status = e2e::read_text("/proc/" + std::to_string(p.pid()) + "/status");
  const std::size_t at = status.find("VmHWM:");
  ASSERT_NE(at, std::string::npos) << status;
  EXPECT_LT(std::stol(status.substr(at + 6)), 256L * 1024) << status.substr(at, 30);
  quit(p);
}

}  // namespace
