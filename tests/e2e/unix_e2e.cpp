// The conventions of Unix programs beside the DOS switches: --help and
// --version on standard output with status 0, without a terminal and
// without writing anything, for tq58, k52 (also after a command) and
// tq58-radiosim.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "tq58_env.h"

namespace {

using e2e::clean_env;

const std::string BIN = std::string(TQ58_BINARY_DIR) + "/bin/";

TEST(UnixE2E, HelpAndVersionNeedNoTerminalAndWriteNothing) {
  // The version, then the licence.
  const std::string licence =
      "\nCopyright (C) 2026-2027 The TQ58 developers\nLicense GPLv3+: GNU GPL version 3 or later";
  const struct {
    std::vector<std::string> args;
    std::string out;  // the whole of standard output, or its start for --help
    bool whole;
  } cases[] = {
      {{TQ58_BINARY, "--version"}, "tq58 2.10" + licence, false},
      {{TQ58_BINARY, "-m", "--version"}, "tq58 2.10" + licence, false},  // no password asked first
      {{TQ58_BINARY, "--help"}, "Usage: tq58 [<datafl>] [-h/?] [-m] [-c<n>] [-l<n>]\n", false},
      {{TQ58_BINARY, "-x", "--help"}, "Usage: tq58", false},  // no usage box either
      {{BIN + "k52", "--version"}, "k52 2.10" + licence, false},
      {{BIN + "k52", "show", "--version"}, "k52 2.10" + licence, false},
      {{BIN + "k52", "download", "--version"}, "k52 2.10" + licence, false},  // required options not asked for
      {{BIN + "k52", "--help"}, "k52 reads and writes", false},
      {{BIN + "tq58-radiosim", "--version"}, "tq58-radiosim 2.10" + licence, false},
      {{BIN + "tq58-radiosim", "--help"}, "usage: tq58-radiosim send FILE", false},
  };
  for (const auto& c : cases) {
    e2e::TempDir dir;
    const e2e::PipedResult r = e2e::run_piped(c.args, clean_env(dir), dir.path());
    std::string line;
    for (const std::string& a : c.args) line += " " + std::filesystem::path(a).filename().string();
    EXPECT_EQ(r.status, 0) << line << "\n" << r.err;
    EXPECT_EQ(r.err, "") << line;
    if (c.whole)
      EXPECT_EQ(r.out, c.out) << line;
    else
      EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << line << "\n" << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << line << " wrote into its directory";
  }
}

// The help of tq58 names every switch the usage box names, and the pages
// that tell more.
TEST(UnixE2E, Tq58HelpTellsTheSwitchesOfTheUsageBox) {
  e2e::TempDir dir;
  const e2e::PipedResult r = e2e::run_piped({TQ58_BINARY, "--help"}, clean_env(dir), dir.path());
  ASSERT_EQ(r.status, 0);
  for (const char* s : {"<datafl>", "-m", "-c<n>", "-l<n>", "-h, -?", "--help", "--version", "/m", "man tq58"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

}  // namespace
