// Where k52 writes: files under a file-size limit, devices, pipes and FIFOs,
// and the data files it must not replace with text; and what its messages
// show of the names and values they quote.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "k52_run.h"

using k52test::Result;
using k52test::Workdir;
namespace fs = std::filesystem;

namespace {

// Every name in the directory but the harness's own files.
std::vector<std::string> names(const Workdir& w) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(w.path("")))
    if (const std::string n = e.path().filename().string(); n != ".stdin" && n != ".stdout" && n != ".stderr")
      out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

// k52 started under a file-size limit of `bytes` (only k52 has it).
Result k52_with_size_limit(const Workdir& w, const std::vector<std::string>& args, rlim_t bytes) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit low = old;
  low.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &low);
  const int pid = w.start(args);
  setrlimit(RLIMIT_FSIZE, &old);
  return w.finish(pid);
}

}  // namespace

// A write past the limit fails with its cause; the temporary file goes and
// nothing is written.
TEST(K52Output, AFileSizeLimitFailsTheWriteWithItsCauseAndLeavesNothing) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("s.yaml", "scan:\n  dw_timer: 2000msecs\n");
  const std::vector<std::string> commands[] = {
      {"show", "v.K52", "-o", "out"},
      {"export-channels", "v.K52", "-o", "out"},
      {"report", "v.K52", "-o", "out"},
      {"apply", "s.yaml", "-b", "v.K52", "-o", "out"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const Result r = k52_with_size_limit(w, args, 1000);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "k52: cannot write out: File too large\n");
    EXPECT_EQ(names(w), (std::vector<std::string>{"s.yaml", "v.K52"}));
  }
}
