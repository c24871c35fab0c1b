/*
 * Follows the settings through their layers: the defaults of a fresh IniSettings, the lines that
 * parse_settings lays over them, and the variables that apply_environment lays over both.
 * load_settings runs the whole path on real files and leaves the outcome in settings(). Refused
 * lines change no value and add a message to SettingsProblems, which the tests compare word for
 * word. The SettingsTrust argument decides whether a file may set printers, the password and the
 * upload history. The last test compares typed keys with a password hash.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "state/password.h"
#include "state/settings.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

TEST(ShellSettings, Defaults) {
  IniSettings s;
  EXPECT_EQ(s.com[0], "/dev/ttyS0");
  EXPECT_EQ(s.com[3], "/dev/ttyS3");
  EXPECT_EQ(s.lpt[0], "|lp");
  EXPECT_EQ(s.lpt[1], "|lp");
  EXPECT_EQ(s.password_sha256, sha256_hex("KR52"));
  EXPECT_EQ(s.byte_pause_ms, 2);
}

TEST(ShellSettings, FileLinesAndMalformedOnesReportedOnce) {
  IniSettings s;
  SettingsProblems problems;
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
      "tq58.ini", s, problems, SettingsTrust::OWN);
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
  // Static because the lambda below captures nothing and so could not use a local map. It is
  // filled by assignment, so a repeated run starts from the same entries.
  static std::map<std::string, std::string> env;
  env = {{"TQ58_COM1", "/dev/pts/7"}, {"TQ58_PASSWORD_SHA256", std::string(64, 'A')}, {"TQ58_BYTE_PAUSE_MS", "99999"}};
  IniSettings s;
  SettingsProblems problems;
  parse_settings("com1 = /dev/ttyUSB1\nbyte_pause_ms = 3\n", "x.ini", s, problems, SettingsTrust::DIRECTORY);
  apply_environment(s, problems, [](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(s.com[0], "/dev/pts/7");
  EXPECT_EQ(s.password_sha256, std::string(64, 'a'));
  // 99999 is out of range, so the 3 from the file stands rather than the default 2.
  EXPECT_EQ(s.byte_pause_ms, 3);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "environment TQ58_BYTE_PAUSE_MS: needs a number from 0 to 1000, ignored");
}

// Lines a hostile or careless file may hold, and who may set what.
TEST(ShellSettings, WhatALineMayHoldAndWhoMaySetIt) {
  const std::string hash(64, 'a');
  // A text, the trust it is read with, the message expected, and a function that makes the
  // expected changes to a default IniSettings. want is a plain function pointer, so its lambdas
  // cannot capture hash and spell the 64 letters out.
  struct Case {
    const char* what;
    std::string text;
    SettingsTrust trust;
    std::string problem;  // "" when the line is taken
    void (*want)(IniSettings&);
  };
  // The texts with a NUL give their length, 21, because a string built from the bare literal would
  // end at the NUL. The byte order mark is a literal of its own, since the "c" of com1 would
  // otherwise be read as a further digit of the last hex escape.
  const Case cases[] = {
      {"a pipe that names no command", "lpt1 = |\n", SettingsTrust::OWN,
       "tq58.ini:1: \"lpt1\" needs a command after \"|\", line ignored", [](IniSettings&) {}},
      {"a pipe and blanks", "lpt2 = | \t \n", SettingsTrust::OWN,
       "tq58.ini:1: \"lpt2\" needs a command after \"|\", line ignored", [](IniSettings&) {}},
      {"a NUL in the value", std::string("com1 = /dev/tty\0USB0\n", 21), SettingsTrust::OWN,
       "tq58.ini:1: holds a NUL byte, line ignored", [](IniSettings&) {}},
      {"a NUL in the key", std::string("co\0m1 = /dev/ttyUSB0\n", 21), SettingsTrust::OWN,
       "tq58.ini:1: holds a NUL byte, line ignored", [](IniSettings&) {}},
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "com1 = /dev/ttyUSB0\n",
       SettingsTrust::OWN, "", [](IniSettings& s) { s.com[0] = "/dev/ttyUSB0"; }},
      {"a command in the own file", "lpt1 = |lpr -P office\n", SettingsTrust::OWN, "",
       [](IniSettings& s) { s.lpt[0] = "|lpr -P office"; }},
      {"the password in the own file", "password_sha256 = " + hash + "\n", SettingsTrust::OWN, "",
       [](IniSettings& s) { s.password_sha256 = std::string(64, 'a'); }},
      {"a command in the directory's file", "lpt1 = |sh -c evil\n", SettingsTrust::DIRECTORY,
       "tq58.ini:1: \"lpt1\" is taken only from your own settings file, line ignored", [](IniSettings&) {}},
      {"the password in the directory's file", "password_sha256 = " + hash + "\n", SettingsTrust::DIRECTORY,
       "tq58.ini:1: \"password_sha256\" is taken only from your own settings file, line ignored", [](IniSettings&) {}},
      // A report appended to anyone's file (~/.bashrc) is as bad as a command.
      {"a printer file in the directory's file", "lpt2 = /home/me/.bashrc\n", SettingsTrust::DIRECTORY,
       "tq58.ini:1: \"lpt2\" is taken only from your own settings file, line ignored", [](IniSettings&) {}},
      {"a printer file in the own file", "lpt2 = /tmp/report.txt\n", SettingsTrust::OWN, "",
       [](IniSettings& s) { s.lpt[1] = "/tmp/report.txt"; }},
      {"the upload history in the directory's file", "upload_history = /tmp/shared\n", SettingsTrust::DIRECTORY,
       "tq58.ini:1: \"upload_history\" is taken only from your own settings file, line ignored", [](IniSettings&) {}},
      {"ports and the pause in the directory's file", "com3 = /dev/ttyUSB2\nbyte_pause_ms = 7\n",
       SettingsTrust::DIRECTORY, "",
       [](IniSettings& s) {
         s.com[2] = "/dev/ttyUSB2";
         s.byte_pause_ms = 7;
       }},
  };
  for (const Case& c : cases) {
    // Both start from the same defaults, so comparing the fields one by one also shows that a
    // refused line changed nothing and an accepted one touched no other key.
    IniSettings s, want;
    c.want(want);
    SettingsProblems problems;
    parse_settings(c.text, "tq58.ini", s, problems, c.trust);
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.what;
      EXPECT_EQ(problems[0], c.problem) << c.what;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.com[i], want.com[i]) << c.what;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(s.lpt[i], want.lpt[i]) << c.what;
    EXPECT_EQ(s.password_sha256, want.password_sha256) << c.what;
    EXPECT_EQ(s.upload_history, want.upload_history) << c.what;
    EXPECT_EQ(s.byte_pause_ms, want.byte_pause_ms) << c.what;
  }
}

TEST(ShellSettings, OnlyTheProblemsShownAreKept) {
  std::string junk;
  for (int i = 0; i < 30000; ++i) junk += "junk\n";
  IniSettings s;
  SettingsProblems problems;
  parse_settings(junk, "tq58.ini", s, problems, SettingsTrust::OWN);
  EXPECT_EQ(problems.size(), SettingsProblems::KEPT);
  EXPECT_EQ(problems.total(), 30000u);
  EXPECT_EQ(problems[0], "tq58.ini:1: not \"key = value\", line ignored");
}

// load_settings on real files: the user's own file under XDG_CONFIG_HOME
// and the one in the current directory, each in a fresh directory.
class ShellSettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    fs::create_directories(root_.path() / "config/tq58");
    fs::create_directories(root_.path() / "work");
    fs::current_path(root_.path() / "work");
    setenv("XDG_CONFIG_HOME", root_.at("config").c_str(), 1);
    // Variables override both files, so any that the caller's shell exports would hide what the
    // files set.
    for (const char* key : {"TQ58_COM1", "TQ58_COM2", "TQ58_COM3", "TQ58_COM4", "TQ58_LPT1", "TQ58_LPT2",
                            "TQ58_PASSWORD_SHA256", "TQ58_BYTE_PAUSE_MS", "TQ58_UPLOAD_HISTORY"})
      unsetenv(key);
  }
  fs::path own() const { return root_.path() / "config/tq58/tq58.ini"; }
  // The mode is set outright to 0644 because the umask may leave new files writable by the group,
  // and load_settings does not read such a file. The temporary stream is closed at the end of its
  // statement, so the text is written out before the mode changes.
  static void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  }
  static std::vector<std::string> all(const SettingsProblems& p) { return {p.begin(), p.end()}; }
  // The test's directory, current until the test ends (its work/ is).
  testfiles::TempCwd root_{"tq58settings"};
};

// Both files set com1 and the directory's, laid over the own, wins. Its lpt1 and password lines
// are refused, so the own values stay; no lpt2 line is accepted, which leaves the default "|lp".
TEST_F(ShellSettingsFiles, TheDirectorysFileGoesOverTheOwnButSetsNoCommandOrPassword) {
  const std::string hash(64, 'b');
  write(own(), "lpt1 = |lpr -P office\npassword_sha256 = " + hash + "\ncom1 = /dev/ttyUSB9\n");
  write("tq58.ini",
        "com1 = /dev/ttyUSB0\nlpt1 = |sh -c evil\nlpt2 = |evil\npassword_sha256 = " + std::string(64, 'c') + "\n");
  const SettingsProblems problems = load_settings();
  EXPECT_EQ(settings().com[0], "/dev/ttyUSB0");
  EXPECT_EQ(settings().lpt[0], "|lpr -P office");
  EXPECT_EQ(settings().lpt[1], "|lp");
  EXPECT_EQ(settings().password_sha256, hash);
  EXPECT_EQ(all(problems),
            (std::vector<std::string>{
                "tq58.ini:2: \"lpt1\" is taken only from your own settings file, line ignored",
                "tq58.ini:3: \"lpt2\" is taken only from your own settings file, line ignored",
                "tq58.ini:4: \"password_sha256\" is taken only from your own settings file, line ignored"}));
}

// A relative history is where the program started, whichever directory is
// current when an upload comes.
TEST_F(ShellSettingsFiles, ARelativeUploadHistoryIsMadeAbsoluteAtTheStart) {
  const std::string start = fs::current_path().string();
  struct Case {
    const char* own_line;
    const char* env;  // TQ58_UPLOAD_HISTORY, or null
    std::string want;
  };
  // An empty value means that uploads are not kept, so it must stay empty instead of turning into
  // the start directory. The last row leaves the own file empty and shows that a relative path
  // from the environment is treated alike.
  const Case cases[] = {
      {"upload_history = radios/kept\n", nullptr, start + "/radios/kept"},
      {"upload_history = /srv/radios\n", nullptr, "/srv/radios"},
      {"upload_history =\n", nullptr, ""},
      {"", "uploads", start + "/uploads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    write(own(), c.own_line);
    if (c.env) setenv("TQ58_UPLOAD_HISTORY", c.env, 1);
    EXPECT_TRUE(load_settings().empty());
    unsetenv("TQ58_UPLOAD_HISTORY");
    EXPECT_EQ(settings().upload_history, c.want);
  }
}

// Here both names lead to one file. Read a second time as the directory's, its lpt1 line would be
// refused and reported, so an empty list shows the single reading as the own file.
TEST_F(ShellSettingsFiles, StartedInTheOwnDirectoryTheFileIsReadOnceAsTheOwn) {
  write(own(), "lpt1 = |lpr -P office\n");
  fs::current_path(own().parent_path());
  EXPECT_TRUE(load_settings().empty());
  EXPECT_EQ(settings().lpt[0], "|lpr -P office");
}

TEST_F(ShellSettingsFiles, FilesThatAreNoSettingsAreReportedAndNotRead) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& own);
    std::vector<std::string> problems;
  };
  // A FIFO without a writer would block when opened, and /dev/zero never ends, so these must be
  // turned away by their kind before any reading. The large file and the writable ones hold a com1
  // line, which would show in com[0] if they were read after all.
  const Case cases[] = {
      {"a FIFO",
       [](const fs::path&) { ASSERT_EQ(mkfifo("tq58.ini", 0600), 0); },
       {"tq58.ini: not a plain file, not read"}},
      {"a link to /dev/zero",
       [](const fs::path&) { fs::create_symlink("/dev/zero", "tq58.ini"); },
       {"tq58.ini: not a plain file, not read"}},
      {"a directory",
       [](const fs::path&) { fs::create_directory("tq58.ini"); },
       {"tq58.ini: not a plain file, not read"}},
      {"over 64 KiB",
       [](const fs::path&) { write("tq58.ini", std::string(MAX_SETTINGS_BYTES, '#') + "\ncom1 = x\n"); },
       {"tq58.ini: larger than 64 KiB, not read"}},
      {"writable by everyone",
       [](const fs::path&) {
         write("tq58.ini", "com1 = /dev/ttyUSB0\n");
         fs::permissions("tq58.ini", fs::perms::others_write, fs::perm_options::add);
       },
       {"tq58.ini: writable by other users, not read"}},
      {"the own file writable by the group",
       [](const fs::path& own) {
         write(own, "com1 = /dev/ttyUSB0\n");
         fs::permissions(own, fs::perms::group_write, fs::perm_options::add);
       },
       {own().string() + ": writable by other users, not read"}},
  };
  for (const Case& c : cases) {
    fs::remove_all("tq58.ini");
    fs::remove(own());
    c.make(own());
    EXPECT_EQ(all(load_settings()), c.problems) << c.what;
    EXPECT_EQ(settings().com[0], "/dev/ttyS0") << c.what;
  }
  // Just 64 KiB is still a settings file.
  fs::remove_all("tq58.ini");
  fs::remove(own());
  // The 21 is the length of the text appended, both newlines included, so the file has exactly
  // MAX_SETTINGS_BYTES. The filler is one long comment line, after which com1 must still be taken.
  write("tq58.ini", std::string(MAX_SETTINGS_BYTES - 21, '#') + "\ncom1 = /dev/ttyUSB0\n");
  EXPECT_TRUE(load_settings().empty());
  EXPECT_EQ(settings().com[0], "/dev/ttyUSB0");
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
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    if (c.home)
      setenv("HOME", c.home, 1);
    else
      unsetenv("HOME");
    // The default is worked out when the object is constructed, so a new one is needed for each
    // row. With neither variable there is no place to keep uploads, and the value is empty.
    EXPECT_EQ(IniSettings().upload_history, c.want) << (c.xdg ? c.xdg : "unset");
  }
  // Other tests in the process share the environment. An ASSERT failing above would return before
  // this point, so the check there is an EXPECT.
  for (const Saved& v : saved) {
    if (v.set)
      setenv(v.name.c_str(), v.value.c_str(), 1);
    else
      unsetenv(v.name.c_str());
  }

  IniSettings s;
  SettingsProblems problems;
  parse_settings("upload_history = /srv/radios\n", "a.ini", s, problems, SettingsTrust::OWN);
  EXPECT_EQ(s.upload_history, "/srv/radios");
  parse_settings("upload_history =\n", "b.ini", s, problems, SettingsTrust::OWN);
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
  // A fixed digest, so that sha256_hex is checked against something other than itself before the
  // rows rely on it.
  EXPECT_EQ(hash, "8fb417ed08239722a510913e21804d08c1ac503f8c5e4690c20e67a5f99ad4d6");
  // The character is in the low byte: 0xCB without bit 7 is 0x4B, "K", and 0x6B is "k", which is
  // raised to the same letter. The row with 0x0E08 holds six characters, because Backspace takes a
  // place instead of deleting one.
  struct {
    std::string keys;
    bool ok;
  } cases[] = {
      {typed({0x254B, 0x1352, 0x0635, 0x0332}), true},                   // "KR52"
      {typed({0x256B, 0x1372, 0x0635, 0x0332}), true},                   // "kr52": upper-cased
      {typed({0x25CB, 0x1352, 0x06B5, 0x0332}), true},                   // bit 7 set: low 7 bits count
      {typed({0x254B, 0x1352, 0x0635, 0x0332, 0x1E61}), false},          // one key too many
      {typed({0x254B, 0x1352, 0x0635}), false},                          // one too few
      {typed({0x254B, 0x1352, 0x0636, 0x0E08, 0x0635, 0x0332}), false},  // no editing
      {typed({0x254B, 0x1352, 0x3B00, 0x0635}), false},                  // a function key takes a place
  };
  for (const auto& c : cases) EXPECT_EQ(password_matches(c.keys, hash), c.ok) << c.keys;
  // The setting may be written in either case.
  std::string upper = hash;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(password_matches("KR52", upper));
  // A setting that is no hash refuses even the default password.
  EXPECT_FALSE(password_matches("KR52", "not a hash"));
}

}  // namespace
