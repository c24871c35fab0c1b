// The radio simulator's own options: --link PATH names the device by a new
// symbolic link of the user's choice, and never replaces or deletes what
// the user has by that name.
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
// starts after all (a refusal ends it at once).
SimRun run_sim(const std::string& args) {
  SimRun r;
  std::FILE* p = ::popen(("timeout 5 " + SIM + " " + args + " 2>&1 </dev/null").c_str(), "r");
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
  auto sim = std::make_unique<e2e::RadioSim>(SIM, std::vector<std::string>{"receive", dir.file("got.k52"), "--link", link});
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
