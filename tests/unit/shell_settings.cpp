#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "shell/password.h"
#include "state/settings.h"

namespace {

TEST(ShellSettings, Defaults) {
  Settings s;
  EXPECT_EQ(s.com[0], "/dev/ttyS0");
  EXPECT_EQ(s.com[3], "/dev/ttyS3");
  EXPECT_EQ(s.lpt[0], "|lp");
  EXPECT_EQ(s.lpt[1], "|lp");
  EXPECT_EQ(s.password_sha256, sha256_hex("KR52"));
  EXPECT_EQ(s.byte_pause_ms, 2);
}

TEST(ShellSettings, FileLinesAndMalformedOnesReportedOnce) {
  Settings s;
  std::vector<std::string> problems;
  parse_settings(
      "# ports\r\n"
      "com2 = /dev/ttyUSB0\r\n"
      "  LPT1=/tmp/report.txt\n"
      "\n"
      "lpt2 = |lpr -P office\n"
      "byte_pause_ms = 5\n"
      "this line has no equals sign\n"
      "colour = blue\n"
      "byte_pause_ms = fast\n"
      "password_sha256 = 1234\n"
      "com1 =\n",
      "tq58.ini", s, problems);
  EXPECT_EQ(s.com[0], "/dev/ttyS0");
  EXPECT_EQ(s.com[1], "/dev/ttyUSB0");
  EXPECT_EQ(s.lpt[0], "/tmp/report.txt");
  EXPECT_EQ(s.lpt[1], "|lpr -P office");
  EXPECT_EQ(s.byte_pause_ms, 5);
  EXPECT_EQ(s.password_sha256, DEFAULT_PASSWORD_SHA256);
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_EQ(problems[0], "tq58.ini:7: not \"key = value\", line ignored");
  EXPECT_EQ(problems[1], "tq58.ini:8: \"colour\" unknown key, line ignored");
  EXPECT_EQ(problems[2], "tq58.ini:9: \"byte_pause_ms\" needs a number from 0 to 1000, line ignored");
  EXPECT_EQ(problems[3], "tq58.ini:10: \"password_sha256\" needs 64 hexadecimal digits, line ignored");
  EXPECT_EQ(problems[4], "tq58.ini:11: \"com1\" needs a value, line ignored");
}

TEST(ShellSettings, EnvironmentOverridesTheFile) {
  static std::map<std::string, std::string> env;
  env = {{"TQ58_COM1", "/dev/pts/7"},
         {"TQ58_PASSWORD_SHA256", std::string(64, 'A')},
         {"TQ58_BYTE_PAUSE_MS", "99999"}};
  Settings s;
  std::vector<std::string> problems;
  parse_settings("com1 = /dev/ttyUSB1\nbyte_pause_ms = 3\n", "x.ini", s, problems);
  apply_environment(s, problems, [](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(s.com[0], "/dev/pts/7");
  EXPECT_EQ(s.password_sha256, std::string(64, 'a'));
  EXPECT_EQ(s.byte_pause_ms, 3);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "environment TQ58_BYTE_PAUSE_MS: needs a number from 0 to 1000, ignored");
}

TEST(ShellSettings, UploadHistoryFollowsTheDataHomeAndCanBeSwitchedOff) {
  struct Saved {
    std::string name, value;
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* n : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(n);
    saved.push_back({n, v ? v : "", v != nullptr});
  }
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string want;
  };
  const Case cases[] = {
      {"/data", "/home/dealer", "/data/tq58/uploads"},
      {"relative/data", "/home/dealer", "/home/dealer/.local/share/tq58/uploads"},
      {nullptr, "/home/dealer", "/home/dealer/.local/share/tq58/uploads"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
    if (c.home) setenv("HOME", c.home, 1); else unsetenv("HOME");
    EXPECT_EQ(Settings().upload_history, c.want) << (c.xdg ? c.xdg : "unset");
  }
  for (const Saved& v : saved) {
    if (v.set) setenv(v.name.c_str(), v.value.c_str(), 1); else unsetenv(v.name.c_str());
  }

  Settings s;
  std::vector<std::string> problems;
  parse_settings("upload_history = /srv/radios\n", "a.ini", s, problems);
  EXPECT_EQ(s.upload_history, "/srv/radios");
  parse_settings("upload_history =\n", "b.ini", s, problems);
  EXPECT_EQ(s.upload_history, "") << "empty: uploads are not kept";
  EXPECT_TRUE(problems.empty());
  apply_environment(s, problems, [](const char* name) -> const char* {
    return std::string(name) == "TQ58_UPLOAD_HISTORY" ? "/tmp/up" : nullptr;
  });
  EXPECT_EQ(s.upload_history, "/tmp/up");
}

// The keys as the prompt normalises them: low 7 bits, upper case, every key
// one position (Backspace included).
std::string typed(std::initializer_list<int> keys) {
  std::string s;
  for (int k : keys) s.push_back(password_char(k));
  return s;
}

TEST(ShellPassword, Comparison) {
  const std::string hash = sha256_hex("KR52");
  EXPECT_EQ(hash, "8fb417ed08239722a510913e21804d08c1ac503f8c5e4690c20e67a5f99ad4d6");
  struct {
    std::string keys;
    bool ok;
  } cases[] = {
      {typed({0x254B, 0x1352, 0x0635, 0x0332}), true},   // "KR52"
      {typed({0x256B, 0x1372, 0x0635, 0x0332}), true},   // "kr52": upper-cased
      {typed({0x25CB, 0x1352, 0x06B5, 0x0332}), true},   // bit 7 set: low 7 bits count
      {typed({0x254B, 0x1352, 0x0635, 0x0332, 0x1E61}), false},  // one key too many
      {typed({0x254B, 0x1352, 0x0635}), false},                   // one too few
      {typed({0x254B, 0x1352, 0x0636, 0x0E08, 0x0635, 0x0332}), false},  // no editing
      {typed({0x254B, 0x1352, 0x3B00, 0x0635}), false},  // a function key takes a place
  };
  for (const auto& c : cases) EXPECT_EQ(password_matches(c.keys, hash), c.ok) << c.keys;
  // The setting may be written in either case.
  std::string upper = hash;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(password_matches("KR52", upper));
  EXPECT_FALSE(password_matches("KR52", "not a hash"));
}

}  // namespace
