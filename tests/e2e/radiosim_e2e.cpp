// The radio simulator's own options: --link PATH names the device by a new
// symbolic link of the user's choice, and never replaces or deletes what
// the user has by that name; its command line is read as k52's, and its
// input files are found as tq58 finds its data.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "radiosim.h"
#include "tq58_env.h"

namespace fs = std::filesystem;

namespace {

const std::string SIM = std::string(TQ58_BINARY_DIR) + "/bin/tq58-radiosim";

struct SimRun {
  int status = -1;
  std::string output;
};

// The simulator with its standard error, ended after a few seconds if it
// starts after all (a refusal ends it at once); it runs in cwd.
SimRun run_sim(const std::string& args, const std::string& cwd = ".") {
  SimRun r;
  std::FILE* p = ::popen(("cd '" + cwd + "' && timeout 5 " + SIM + " " + args + " 2>&1 </dev/null").c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace

TEST(RadioSimE2E, LinkToATakenPathIsRefusedAndTheUsersFileStays) {
  e2e::TempDir dir;
  const std::string got = dir.file("got.k52");
  std::FILE* f = std::fopen(dir.file("mine.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("my own file\n", f);
  std::fclose(f);
  fs::create_symlink(dir.file("mine.txt"), dir.file("link-of-mine"));
  fs::create_symlink(dir.file("gone"), dir.file("dangling"));
  struct Case {
    const char* name;
    fs::file_type type;
    std::string target;  // a link's
  } cases[] = {
      {"mine.txt", fs::file_type::regular, ""},
      {"link-of-mine", fs::file_type::symlink, dir.file("mine.txt")},
      {"dangling", fs::file_type::symlink, dir.file("gone")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimRun r = run_sim("receive " + got + " --link " + dir.file(c.name));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(dir.file(c.name) + ": something has that name already; --link makes a new link"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(fs::symlink_status(dir.file(c.name)).type(), c.type);
    if (!c.target.empty()) {
      EXPECT_EQ(fs::read_symlink(dir.file(c.name)).string(), c.target);
    }
  }
  EXPECT_EQ(e2e::read_text(dir.file("mine.txt")), "my own file\n");
  EXPECT_FALSE(fs::exists(got));
}

// The link goes when the simulator ends, but not a link the user put by
// that name meanwhile.
TEST(RadioSimE2E, TheLinkGoesAtTheEndOnlyWhileItIsTheSimulatorsOwn) {
  e2e::TempDir dir;
  const std::string link = dir.file("kr52");
  auto sim =
      std::make_unique<e2e::RadioSim>(SIM, std::vector<std::string>{"receive", dir.file("got.k52"), "--link", link});
  ASSERT_EQ(sim->path(), link) << sim->output();
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link).string().rfind("/dev/pts/", 0), 0u);
  sim.reset();  // SIGTERM
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));

  sim = std::make_unique<e2e::RadioSim>(SIM, std::vector<std::string>{"receive", dir.file("got.k52"), "--link", link});
  ASSERT_EQ(sim->path(), link) << sim->output();
  fs::create_symlink(dir.file("elsewhere"), dir.file("new-link"));
  fs::rename(dir.file("new-link"), link);
  sim.reset();
  ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(fs::read_symlink(link).string(), dir.file("elsewhere"));
}

// Every command line it cannot take ends with status 2 and why; the forms
// k52 takes (--baud=4800, fractional seconds) are taken.
TEST(RadioSimE2E, AWrongCommandLineIsStatus2AndK52sFormsAreTaken) {
  struct Case {
    const char* args;
    const char* said;
  };
  const Case wrong[] = {
      {"send DEFAULTV.K52 --serial 1234567", "--serial 1234567: 1 to 6"},
      {"send DEFAULTV.K52 --hangup-after 0", "--hangup-after: 0 is not 1 or more"},
      {"send DEFAULTV.K52 --memory 1000", "--memory"},
      {"send DEFAULTV.K52 --start-after -1", "--start-after"},
      {"send DEFAULTV.K52 --start-after x", "--start-after: x is not a number of seconds from 0 to 86400"},
      {"send DEFAULTV.K52 --start-after nan", "--start-after: nan is not a number of seconds"},
      {"send DEFAULTV.K52 --start-after 86401", "--start-after: 86401 is not a number of seconds"},
      {"send DEFAULTV.K52 --byte-us x", "--byte-us: x is not a whole number of microseconds, 0 or more"},
      {"send DEFAULTV.K52 --noise -1", "--noise: -1 is not a whole number of bytes, 0 or more"},
      {"send DEFAULTV.K52 --silence-after x", "--silence-after: x is not a whole number of bytes"},
      {"receive got.K52 --late-ack x", "--late-ack: x is not a whole number of milliseconds"},
      {"send DEFAULTV.K52 --baud 100", "--baud"},
      {"send DEFAULTV.K52 --blocks 0,300", "--blocks 0,300"},
      {"send DEFAULTV.K52 --fast", "--fast"},
      {"play DEFAULTV.K52", "MODE"},
      {"send", "FILE"},
  };
  for (const Case& c : wrong) {
    SCOPED_TRACE(c.args);
    const SimRun r = run_sim(c.args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: tq58-radiosim"), std::string::npos) << r.output;
    // A limit is said in words, never as a number of a hundred digits.
    EXPECT_EQ(r.output.find("0000000000"), std::string::npos) << r.output;
  }
  const SimRun r = run_sim("send DEFAULTV.K52 --baud=4800 --start-after 0.5 --hangup-after 1");
  EXPECT_NE(r.output.find("sending in 0.5 s"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("hung up the line after 1 bytes"), std::string::npos) << r.output;
}

// In a directory of its own the shipped files are found as tq58 finds them,
// and the memory size is what the file's Extend EEPROM says unless --memory
// says otherwise.
TEST(RadioSimE2E, TheShippedFilesAreFoundAndTheirMemorySizeFollowsExtendEeprom) {
  e2e::TempDir dir;
  struct Case {
    const char* args;
    const char* said;
  };
  const Case cases[] = {
      {"send DEFAULTV.K52 --start-after 9", "a radio with 1024 bytes of memory"},
      {"send defaultu.k52 --memory 2048 --start-after 9", "a radio with 2048 bytes of memory"},
      {"radio DEFAULTV.K52", "a radio with 1024 bytes of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const SimRun r = run_sim(c.args, dir.path());
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("cannot be read"), std::string::npos) << r.output;
  }
}

// A file send or radio cannot use is refused before the device is made:
// no "radio on" line offers a port that is going away at once.
TEST(RadioSimE2E, AFileThatCannotBeUsedIsRefusedBeforeAnyDeviceIsOffered) {
  e2e::TempDir dir;
  std::FILE* f = std::fopen(dir.file("short.K52").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("too short for a radio", f);
  std::fclose(f);
  const std::string link = dir.file("kr52");
  struct Case {
    std::string args, said;
  } cases[] = {
      {"send NOFILE.K52", "NOFILE.K52: cannot be read"},
      {"radio NOFILE.K52 --link " + link, "NOFILE.K52: cannot be read"},
      {"send short.K52 --memory 1024", "short.K52: shorter than 1024 bytes"},
      {"radio short.K52 --memory 2048", "short.K52: shorter than 2048 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const SimRun r = run_sim(c.args, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("tq58-radiosim: " + c.said), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("radio on"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  }
}
