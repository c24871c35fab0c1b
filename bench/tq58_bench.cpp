// Terminal output and idle cost of tq58 in a real pseudo-terminal:
//   - bytes written for the first full screen,
//   - bytes written for one cursor move in an open pull-down menu,
//   - bytes written for one cursor move in the channel grid, and for one
//     page down in a group of 102 channels (aims: under 200 bytes and
//     under 2.5 KB),
//   - CPU seconds used while the program idles.
// When the built tq58 does not show its menu bar yet, the platform demo
// program is measured instead (a key echoed in its event log stands in for
// the cursor move). Prints figures and ratios; never fails on timing.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "tq58_env.h"

namespace {

// User + system CPU seconds of a process so far, -1 when unknown.
double cpu_seconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream in(stat.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Bytes written in answer to one input, the least of several tries (a
// clock on screen may add its own update to one of them).
std::size_t bytes_for(e2e::Pty& p, const std::string& input, int tries) {
  std::size_t best = SIZE_MAX;
  for (int i = 0; i < tries; ++i) {
    p.wait_quiet(200, 3000);
    std::size_t before = p.bytes_written();
    p.send(input);
    p.wait_quiet(200, 3000);
    best = std::min(best, p.bytes_written() - before);
  }
  return best;
}

// The grid of an extended radio with all 102 channels in group 1: the
// VHF default file with Extend EEPROM "Yes" and one group count of 102.
void measure_grid(const std::vector<std::string>& env, const e2e::TempDir& dir) {
  std::vector<unsigned char> f = e2e::default_data_file("DEFAULTV.K52");
  if (f.size() != 2056) {
    std::printf("channel grid: no default data file to start from\n");
    return;
  }
  f[0x11] &= static_cast<unsigned char>(~0x04);  // Extend EEPROM "Yes"
  for (int g = 0; g < 9; ++g) f[96 + g] = f[1026 + g] = 0;
  f[96] = 40;
  f[1026] = 102;
  // Every line different: its own frequencies and tag.
  for (int n = 1; n <= 102; ++n) {
    unsigned char* rec = f.data() + (n <= 40 ? 210 + 16 * (n - 1) : 1056 + 16 * (n - 41));
    const unsigned rx = 23260 + 7 * n, tx = 26800 + 5 * n;
    rec[12] = rx & 0xFF, rec[13] = rx >> 8, rec[14] = tx & 0xFF, rec[15] = tx >> 8;
    for (int i = 0; i < 6; ++i) rec[4 + i] = static_cast<unsigned char>(n * 37 + i * 11);
  }
  e2e::write_data_file(dir, "bench102.k52", f);
  e2e::Pty p({TQ58_BINARY, "bench102.k52"}, env, dir.path());
  if (!p.wait_for_text("102 Channels", 5000)) {
    std::printf("channel grid: the group of 102 did not show\n");
    return;
  }
  std::printf("cursor move in the channel grid: %zu bytes (aim: under 200)\n",
              bytes_for(p, e2e::keys::Down, 5));
  std::printf("page down in a group of 102: %zu bytes (aim: under 2500)\n",
              bytes_for(p, e2e::keys::PgDn, 5));
  p.kill(15);
  p.exit_status(3000);
}

}  // namespace

int main(int argc, char** argv) {
  int idle_seconds = 10;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--idle-seconds") == 0 && i + 1 < argc) idle_seconds = std::atoi(argv[++i]);

  e2e::TempDir dir;
  // No settings file of the machine's user takes part in the figures.
  const std::vector<std::string> env = e2e::clean_env(dir);
  std::string program = TQ58_BINARY;
  auto p = std::make_unique<e2e::Pty>(std::vector<std::string>{program}, env, dir.path());
  bool real = p->wait_until([&] { return p->contains(" Files") || p->exited(); }, 3000) &&
              p->contains(" Files");
#ifdef TQ58_TERM_DEMO
  if (!real) {
    program = TQ58_TERM_DEMO;
    p = std::make_unique<e2e::Pty>(std::vector<std::string>{program}, env, dir.path());
    p->wait_for_text("TQ58 terminal demo", 3000);
  }
#endif
  std::printf("program: %s%s\n", program.c_str(), real ? "" : " (tq58 has no menu bar yet: the demo)");
  p->wait_quiet(300, 5000);
  const std::size_t first = p->bytes_written();
  const double cells = 25.0 * 80.0;
  std::printf("first full screen: %zu bytes (%.2f bytes per cell)\n", first, double(first) / cells);

  std::size_t move;
  if (real) {
    p->send(e2e::keys::F10);  // opens Files
    p->wait_quiet(300, 3000);
    move = bytes_for(*p, e2e::keys::Down, 5);
    std::printf("cursor move in an open pull-down: %zu bytes\n", move);
    p->send_esc();
  } else {
    move = bytes_for(*p, "a", 5);
    std::printf("one event line of the demo: %zu bytes\n", move);
  }
  if (first > 0) std::printf("ratio move / full screen: %.4f\n", double(move) / double(first));
  if (real) measure_grid(env, dir);

  p->wait_quiet(300, 3000);
  double cpu0 = cpu_seconds(p->pid());
  std::size_t idle_bytes0 = p->bytes_written();
  p->pump(idle_seconds * 1000);
  double cpu1 = cpu_seconds(p->pid());
  if (cpu0 >= 0 && cpu1 >= 0) {
    std::printf("idle %d s: %.3f CPU seconds (%.2f%% of one core), %zu bytes written\n", idle_seconds,
                cpu1 - cpu0, 100.0 * (cpu1 - cpu0) / idle_seconds, p->bytes_written() - idle_bytes0);
  } else {
    std::printf("idle %d s: CPU time not readable\n", idle_seconds);
  }
  p->kill(15);
  int st = p->exit_status(3000);
  std::string problems = p->restore_problems();
  std::printf("ended by SIGTERM: status %d, terminal %s\n", st,
              problems.empty() ? "restored" : ("not restored: " + problems).c_str());
  return 0;
}
