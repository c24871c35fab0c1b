/*
 * Feeds argument lists to walk_args and unix_option and checks the returned code and, for
 * walk_args, the globals it leaves behind. Those globals outlive a call, so each test of walk_args
 * begins with reset_program_state(). The password prompt is handed in as a function, and
 * fake_password takes its place with a preset answer and a call count. Most command lines are rows
 * of a parameterised suite; separate tests cover files on disk, a refused password, the notice
 * texts and the long Unix options.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "shell/cmdline.h"
#include "shell/reset.h"
#include "state/globals.h"
#include "support/files.h"

namespace {

int password_calls = 0;
// What fake_password returns: 0 for a right password, -1 for a refused one. A test whose arguments
// reach -m has to set it first, since the value stays from the test before.
int password_answer = -1;
int fake_password() {
  ++password_calls;
  return password_answer;
}

// A command line without the program name, and what must hold after it. Port numbers are typed
// from 1 and stored from 0, so -c2 expects com_port 1 and -l2 expects lpt 1.
struct Case {
  std::vector<std::string> args;
  int result;
  int com_port, lpt, def_cal, privilege;
  std::string file;
  int password_calls;
};

// gtest finds this by the namespace of Case, so the two must stay together; a failing row then
// prints as typed, such as "tq58 -c3 -l5".
void PrintTo(const Case& c, std::ostream* os) {
  *os << "tq58";
  for (const auto& a : c.args) *os << ' ' << a;
}

class ShellCmdline : public ::testing::TestWithParam<Case> {};

TEST_P(ShellCmdline, Walk) {
  const Case& c = GetParam();
  reset_program_state();
  password_calls = 0;
  password_answer = 0;  // a right password, where one is asked for
  // The pointers borrow from c.args, which lives as long as the test. No null pointer ends the
  // array, so walk_args has to go by the count.
  std::vector<const char*> argv{"tq58"};
  for (const auto& a : c.args) argv.push_back(a.c_str());
  EXPECT_EQ(walk_args(int(argv.size()), argv.data(), fake_password), c.result);
  EXPECT_EQ(com_port, c.com_port);
  EXPECT_EQ(lpt, c.lpt);
  EXPECT_EQ(def_cal, c.def_cal);
  EXPECT_EQ(privilege, c.privilege);
  EXPECT_EQ(std::string(curr_file), c.file);
  EXPECT_EQ(password_calls, c.password_calls);
}

const char* D = "DEFAULTV.K52";
// With a dot this makes 79 characters and nothing is appended, as a closing dot counts as an
// extension. With an "x" it is 79 too, but ".K52" would make 83, which is refused.
const std::string long78(78, 'a');

// A failing argument ends the walk but keeps what came before it: in "-c3 -l5" com_port is already
// 2. The very long port number must give a bad port too, not wrap round into the range 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Args, ShellCmdline,
    ::testing::Values(Case{{}, ARGS_OK, 0, 0, 0, 0, D, 0}, Case{{"/M"}, ARGS_OK, 0, 0, 0, 1, D, 1},
                      Case{{"-m"}, ARGS_OK, 0, 0, 0, 1, D, 1}, Case{{"-C2"}, ARGS_OK, 1, 0, 0, 0, D, 0},
                      Case{{"-c2x"}, ARGS_OK, 1, 0, 0, 0, D, 0}, Case{{"/c4"}, ARGS_OK, 3, 0, 0, 0, D, 0},
                      Case{{"-c0"}, USAGE_BAD_PORT, 0, 0, 0, 0, D, 0}, Case{{"-c5"}, USAGE_BAD_PORT, 0, 0, 0, 0, D, 0},
                      Case{{"-c"}, USAGE_BAD_PORT, 0, 0, 0, 0, D, 0}, Case{{"-cX"}, USAGE_BAD_PORT, 0, 0, 0, 0, D, 0},
                      Case{{"-c99999999999999999999"}, USAGE_BAD_PORT, 0, 0, 0, 0, D, 0},
                      Case{{"-l2"}, ARGS_OK, 0, 1, 0, 0, D, 0}, Case{{"-l0"}, USAGE_BAD_PORT, 0, 0, 0, 0, D, 0},
                      Case{{"-l3"}, USAGE_BAD_PORT, 0, 0, 0, 0, D, 0}, Case{{"-d"}, ARGS_OK, 0, 0, 0, 0, D, 0},
                      Case{{"-dx"}, ARGS_OK, 0, 0, 0, 0, D, 0}, Case{{"-dF"}, ARGS_OK, 0, 0, 1, 0, D, 0},
                      Case{{"-h"}, USAGE_HELP, 0, 0, 0, 0, D, 0}, Case{{"/?"}, USAGE_HELP, 0, 0, 0, 0, D, 0},
                      Case{{"-x"}, USAGE_BAD_OPTION, 0, 0, 0, 0, D, 0}, Case{{"-"}, USAGE_BAD_OPTION, 0, 0, 0, 0, D, 0},
                      Case{{"radio"}, ARGS_OK, 0, 0, 0, 0, "radio.K52", 0},
                      Case{{"radio.dat"}, ARGS_OK, 0, 0, 0, 0, "radio.dat", 0},
                      // The dot that counts is in the file's own name, not in a directory's.
                      Case{{"old.radios/unit7"}, ARGS_OK, 0, 0, 0, 0, "old.radios/unit7.K52", 0},
                      Case{{"a.k52", "b.k52"}, USAGE_TWO_FILES, 0, 0, 0, 0, "a.k52", 0},
                      // Switches in order: a bad letter before -m ends before the prompt;
                      // after -m the prompt comes first.
                      Case{{"-q", "-m"}, USAGE_BAD_OPTION, 0, 0, 0, 0, D, 0},
                      Case{{"-m", "-q"}, USAGE_BAD_OPTION, 0, 0, 0, 1, D, 1},
                      Case{{"-c3", "-l5"}, USAGE_BAD_PORT, 2, 0, 0, 0, D, 0},
                      // 79 characters fit, with or without an appended extension.
                      Case{{long78 + "."}, ARGS_OK, 0, 0, 0, 0, long78 + ".", 0},
                      Case{{long78 + "x"}, USAGE_NAME_TOO_LONG, 0, 0, 0, 0, D, 0},
                      Case{{std::string(76, 'b')}, USAGE_NAME_TOO_LONG, 0, 0, 0, 0, D, 0}));

// 75 characters and the four of ".K52" give exactly 79, the longest name that fits; 76 would give
// 80 and is a refused row of the table above.
TEST(ShellCmdlineFile, SeventyFiveCharactersGetTheExtension) {
  reset_program_state();
  std::string name(75, 'b');
  const char* argv[] = {"tq58", name.c_str()};
  EXPECT_EQ(walk_args(2, argv, fake_password), ARGS_OK);
  EXPECT_EQ(std::string(curr_file), name + ".K52");
}

// A leading "/" is a switch, as on DOS, unless a file of that name is there.
TEST(ShellCmdlineFile, AbsolutePathOfAFileThatIsThereIsADataFile) {
  namespace fs = std::filesystem;
  const testfiles::TempDir tmp("tq58cmdline");
  ASSERT_TRUE(tmp.ok());
  const fs::path& dir = tmp.path();
  // A directory named like a switch letter: the path exists, yet must not pass for a data file.
  fs::create_directories(dir / "m");
  std::ofstream(dir / "unit7.K52") << "x";
  std::ofstream(dir / "unit8.dat") << "x";
  const std::string d = dir.string();
  struct Abs {
    std::string arg;
    int result;
    std::string file;
    int privilege;
  };
  const Abs cases[] = {
      {d + "/unit7.K52", ARGS_OK, d + "/unit7.K52", 0},
      {d + "/unit7", ARGS_OK, d + "/unit7.K52", 0},  // the extension added, as for any name
      {d + "/unit8.dat", ARGS_OK, d + "/unit8.dat", 0},
      {d + "/missing.K52", USAGE_BAD_OPTION, "DEFAULTV.K52", 0},  // no such file: a switch "/t..."
      {d + "/m", USAGE_BAD_OPTION, "DEFAULTV.K52", 0},            // a directory is no data file
      {"/m", ARGS_OK, "DEFAULTV.K52", 1},
  };
  for (const Abs& c : cases) {
    reset_program_state();
    password_answer = 0;
    const char* argv[] = {"tq58", c.arg.c_str()};
    EXPECT_EQ(walk_args(2, argv, fake_password), c.result) << c.arg;
    EXPECT_EQ(std::string(curr_file), c.file) << c.arg;
    EXPECT_EQ(privilege, c.privilege) << c.arg;
  }
}

// A refused password is no usage error: the walk still returns ARGS_OK, and the privilege just
// stays 0.
TEST(ShellCmdlinePassword, RefusedPasswordKeepsDealer) {
  reset_program_state();
  password_answer = -1;
  const char* argv[] = {"tq58", "-m"};
  EXPECT_EQ(walk_args(2, argv, fake_password), ARGS_OK);
  EXPECT_EQ(privilege, 0);
}

TEST(ShellUsage, NoticeTexts) {
  EXPECT_STREQ(usage_notice_text(0), usage_text);
  EXPECT_EQ(std::string(usage_notice_text(4)),
            std::string("                  ***   Bad Option   ***\n\n") + usage_text);
  // 17 blanks, 24 characters of notice and the newline make 42, so a reworded notice needs a new
  // length here.
  EXPECT_EQ(std::string(usage_notice_text(3)).substr(0, 42), "                 ***   Bad COM port   ***\n");
  EXPECT_EQ(std::string(usage_notice_text(5)).substr(0, 50), "       ***  More than one data file specified  ***");
}

// --help and --version anywhere end the program before anything else; the
// DOS switches, -h and -? included, are left to the walk.
TEST(ShellUnixOptions, HelpAndVersionAnywhereTheFirstOfThemCounts) {
  struct Unix {
    std::vector<const char*> args;
    UnixOption option;
  };
  const Unix cases[] = {
      {{}, UNIX_NONE},
      {{"--help"}, UNIX_HELP},
      {{"--version"}, UNIX_VERSION},
      {{"-m", "radio.k52", "--version"}, UNIX_VERSION},
      {{"-x", "--version", "--help"}, UNIX_VERSION},
      {{"--help", "--version"}, UNIX_HELP},
      {{"-h"}, UNIX_NONE},
      {{"/?"}, UNIX_NONE},
      {{"--helpme"}, UNIX_NONE},
      {{"--"}, UNIX_NONE},
  };
  for (const Unix& c : cases) {
    std::vector<const char*> argv{"tq58"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string line;
    for (const char* a : c.args) line += std::string(" ") + a;
    EXPECT_EQ(unix_option(int(argv.size()), argv.data()), c.option) << "tq58" << line;
  }
}

}  // namespace
