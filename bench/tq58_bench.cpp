// Terminal output and idle cost of tq58 in a real pseudo-terminal:
//   - bytes written for the first full screen,
//   - bytes written for one cursor move in an open pull-down menu,
//   - bytes written for one cursor move in the channel grid, and for one
//     page down in a group of 102 channels (aims: under 200 bytes and
//     under 2.5 KB),
//   - CPU seconds used while the program idles,
//   - a download of a 2048-byte image through the radio simulator with
//     byte_pause_ms 0, 2 and 5, and an upload with 2: elapsed time against
//     the sum of the pauses and waits the protocol asks for, and the CPU
//     time used;
//   - beside each download, the same download by the link engine on a
//     modelled 4800 bit/s 8N2 line (a write blocks while the transmitter is
//     busy, tcdrain answers a few ms late as USB adapters do): its time
//     against the longer of the line's own time and the protocol's pauses
//     (aim: within 5 %);
//   - when the Windows build and Wine are there, a 2048-byte download by
//     k52.exe under Wine over a COM port linked to the simulator's pty, and
//     the same download by the Linux k52 on a pty of its own, with
//     byte_pause_ms 2: the elapsed time of each (from the first byte the
//     simulator receives to its last, so Wine's start-up is left out), their
//     ratio (aim: within 5 %) and the CPU time of each.
// When the built tq58 does not show its menu bar yet, the platform demo
// program is measured instead (a key echoed in its event log stands in for
// the cursor move). Prints figures and ratios; never fails on timing.
//   --windows-only      only the Windows figures
//   --windows-runs N    that many downloads of each (3)
//   --windows-build DIR the Windows build to time (build-windows)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <chrono>

#include "harness.h"
#include "line/line_model.h"
#include "link/engine.h"
#include "platform/clock.h"
#include "radiosim.h"
#include "tq58_env.h"

namespace {

// CPU seconds of a process so far, -1 when unknown: the scheduler's own
// nanoseconds of every thread where the system keeps them (the user and
// system times of /proc/PID/stat count in ticks of 10 ms, too coarse for a
// transfer of a tenth of a second).
double cpu_seconds(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  double ns = 0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ec)) {
    std::ifstream sched(task.path() / "schedstat");
    double on_cpu = 0;
    if (sched >> on_cpu) {
      ns += on_cpu;
      any = true;
    }
  }
  if (any) return ns / 1e9;
  std::ifstream f(proc + "/stat");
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
  std::printf("cursor move in the channel grid: %zu bytes (aim: under 200)\n", bytes_for(p, e2e::keys::Down, 5));
  std::printf("page down in a group of 102: %zu bytes (aim: under 2500)\n", bytes_for(p, e2e::keys::PgDn, 5));
  p.kill(15);
  p.exit_status(3000);
}

using steady = std::chrono::steady_clock;

double ms_between(steady::time_point a, steady::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void report(const char* what, double elapsed_ms, double protocol_ms, double cpu_s) {
  std::printf(
      "%s: %.0f ms elapsed, %.0f ms of the protocol's pauses and waits (%+.1f%%), %.3f CPU seconds (%.1f%% of "
      "elapsed)\n",
      what, elapsed_ms, protocol_ms, 100.0 * (elapsed_ms - protocol_ms) / protocol_ms, cpu_s,
      100.0 * cpu_s * 1000.0 / elapsed_ms);
}

// A 2048-byte download by the engine on a modelled 4800 bit/s line, in real
// time; its time against the longer of the line's own and the pauses.
void modelled_line_download(int pause_ms) {
  struct Quiet : radiolink::Listener {
    bool cancelled() override { return false; }
    void wait(const platform::SerialPort&, int) override {}
  } quiet;
  linemodel::LineSettings settings;
  linemodel::ModelledLine line(platform::clock(), settings);
  line.open("model");
  std::vector<unsigned char> image(2048);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 13 + 7);
  radiolink::Timing t;
  t.byte_pause_ms = pause_ms;
  const auto t0 = steady::now();
  const radiolink::Result r = radiolink::Transfer(line, platform::clock(), quiet, t).download(image.data(), 1, false);
  const double elapsed = ms_between(t0, steady::now());
  if (!r.ok()) {
    std::printf("  modelled line: the download failed: %s\n", radiolink::outcome_message(r.outcome));
    return;
  }
  const double bytes = static_cast<double>(line.sent.size());
  const double line_ms = bytes * line.byte_us() / 1000.0;
  const double pauses_ms = (bytes + 2) * pause_ms + 2 * t.check_pause_ms;
  const double aim = std::max(line_ms, pauses_ms);
  // Before, every byte waited for the drain, then for the pause.
  const double before_ms = bytes * (line.byte_us() / 1000.0 + settings.drain_late_us / 1000.0 + pause_ms) +
                           2 * (pause_ms + t.check_pause_ms);
  std::printf(
      "  modelled 4800 bit/s line (tcdrain %.0f ms late): %.0f ms for %.0f bytes, line %.0f ms, pauses %.0f "
      "ms: ratio %.3f (aim: at most 1.05); a drain after every byte would take about %.0f ms (%.2f)\n",
      settings.drain_late_us / 1000.0, elapsed, bytes, line_ms, pauses_ms, elapsed / aim, before_ms, before_ms / aim);
}

// Downloads and an upload of a 2048-byte image: tq58 on the simulator's
// device, timed from the key that starts the transfer to the done mark.
void transfers() {
  e2e::TempDir dir;
  std::vector<unsigned char> file = e2e::default_data_file("DEFAULTV.K52");
  if (file.size() != 2056) {
    std::printf("transfers: no default data file\n");
    return;
  }
  file[0x11] &= static_cast<unsigned char>(~0x04);  // Extend EEPROM "Yes": 2048 bytes
  e2e::write_data_file(dir, "big.k52", file);
  constexpr int PAUSE_MS = 2, CHECK_MS = 50, FLUSH_MS = 200;
  constexpr double BYTE_US = 2292;  // the simulator's bytes, as at 4800 bit/s

  auto session = [&](e2e::RadioSim& sim, const char* hot, const char* title, int pause_ms) {
    std::vector<std::string> env = e2e::clean_env(dir);
    env.push_back("TQ58_COM1=" + sim.path());
    env.push_back("TQ58_BYTE_PAUSE_MS=" + std::to_string(pause_ms));
    auto p = std::make_unique<e2e::Pty>(std::vector<std::string>{TQ58_BINARY, "big.k52"}, env, dir.path());
    p->wait_for_text("Clock Index", 5000);
    p->wait_quiet(200, 3000);
    p->send(e2e::alt('r'));
    p->wait_for_text("Read data from radio", 3000);
    p->send(hot);
    p->wait_for_text(title, 3000);
    return p;
  };
  for (int pause_ms : {0, 2, 5}) {
    e2e::RadioSim sim(TQ58_RADIOSIM, {"receive", dir.file("got.k52"), "--byte-us", "0"});
    auto p = session(sim, "d", "D O W N L O A D", pause_ms);
    p->send(" ");
    p->wait_for_text("MON Key", 3000);
    p->wait_quiet(100, 2000);
    const double cpu0 = cpu_seconds(p->pid());
    const auto t0 = steady::now();
    p->send(" ");
    // The moment the mark shows (wait_for_text would wait for the output
    // to pause as well).
    const bool done = p->wait_until([&] { return p->contains("(\u263B)"); }, 30000);
    const auto t1 = steady::now();
    const double cpu1 = cpu_seconds(p->pid());
    // Per frame: a pause before it, one after each byte, 50 ms before the BCC.
    const double protocol = (1 + 4 + 0x3F6 + 1) * pause_ms + CHECK_MS + (1 + 4 + 0x400 + 1) * pause_ms + CHECK_MS;
    const std::string what = "download, 2 frames, byte_pause_ms " + std::to_string(pause_ms);
    if (done)
      report(what.c_str(), ms_between(t0, t1), protocol, cpu1 - cpu0);
    else
      std::printf("%s: did not finish\n%s\n", what.c_str(), sim.output().c_str());
    p->kill(15);
    modelled_line_download(pause_ms);
  }
  {
    e2e::RadioSim sim(TQ58_RADIOSIM, {"send", dir.file("big.k52"), "--byte-us", std::to_string(int(BYTE_US))});
    auto p = session(sim, "u", "U P L O A D", PAUSE_MS);
    const double cpu0 = cpu_seconds(p->pid());
    const auto t0 = steady::now();
    p->send(" ");
    p->wait_for_text("Press radio's PTT", 3000);
    sim.enter();
    const bool done = p->wait_until([&] { return p->contains("(\u263B)"); }, 30000);
    const auto t1 = steady::now();
    const double cpu1 = cpu_seconds(p->pid());
    // What the PC waits for: the input thrown away, the radio's bytes, and
    // per frame 50 ms and a byte pause around its 06h.
    const double protocol = FLUSH_MS + 2 * ((4 + 1024 + 1) * BYTE_US / 1000.0 + CHECK_MS + PAUSE_MS);
    if (done)
      report("upload, 2 frames (the radio at 4800 bit/s)", ms_between(t0, t1), protocol, cpu1 - cpu0);
    else
      std::printf("upload: did not finish\n%s\n", sim.output().c_str());
    p->kill(15);
  }
}

// k52 program on a fleet of 2048-byte radios at once against one radio
// alone, with byte_pause_ms 2 and the radios at 4800 bit/s: the time from
// the start to the end, each radio's PTT pressed as soon as it is listened
// for (each phase starts at once, -y).
double fleet_ms(int radios) {
  e2e::TempDir dir;
  std::vector<unsigned char> file = e2e::default_data_file("DEFAULTV.K52");
  if (file.size() != 2056) return -1;
  file[0x11] &= static_cast<unsigned char>(~0x04);  // Extend EEPROM "Yes": 2048 bytes
  e2e::write_data_file(dir, "big.k52", file);
  std::ofstream(dir.file("fleet.yaml")) << "scan:\n  dw_timer: 2000\n";
  std::vector<std::unique_ptr<e2e::RadioSim>> sims;
  std::vector<std::string> args = {K52_BINARY, "program", "fleet.yaml", "-y"};
  for (int i = 0; i < radios; ++i) {
    sims.push_back(std::make_unique<e2e::RadioSim>(
        TQ58_RADIOSIM, std::vector<std::string>{"radio", dir.file("big.k52"), "--serial", std::to_string(100001 + i)}));
    args.insert(args.end(), {"--port", sims.back()->path()});
  }
  std::vector<std::string> env = e2e::clean_env(dir);
  env.insert(env.end(), {"TQ58_BYTE_PAUSE_MS=2", "TQ58_UPLOAD_HISTORY=" + dir.file("uploads"),
                         "XDG_DATA_HOME=" + dir.file("data")});
  const auto t0 = steady::now();
  e2e::Pty p(args, env, dir.path(), e2e::Options{40, 100});
  auto listening = [&] {
    int n = 0;
    for (int row = 0; row < p.rows(); ++row) n += p.row(row).find("press its PTT") != std::string::npos;
    return n;
  };
  for (int phase = 0; phase < 2; ++phase) {  // the read and the check
    if (!p.wait_until([&] { return listening() == radios || p.exited(); }, 60000)) return -1;
    for (auto& s : sims) s->enter();
    p.wait_until([&] { return listening() == 0 || p.exited(); }, 10000);
  }
  const int status = p.exit_status(60000);
  const auto t1 = steady::now();
  return status == 0 ? ms_between(t0, t1) : -1;
}

void fleet() {
  const double one = fleet_ms(1), four = fleet_ms(4);
  if (one <= 0 || four <= 0) {
    std::printf("fleet: k52 program did not program every radio\n");
    return;
  }
  std::printf("k52 program, 2048-byte radios: one alone %.0f ms, four at once %.0f ms: ratio %.3f (aim: at most 1.2)\n",
              one, four, four / one);
}

// ---- k52.exe under Wine against the Linux k52 ----

// A program started with no input and its output appended to a file; -1
// when it could not be started.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
            const std::string& out) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || o < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(o, 1);
    dup2(o, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// The exit status of a started program; -1 when it had not ended within
// timeout_ms, and then it is killed.
int finish(pid_t pid, int timeout_ms) {
  if (pid < 0) return -1;
  const auto t0 = steady::now();
  for (;;) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (ms_between(t0, steady::now()) > timeout_ms) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      return -1;
    }
    usleep(5000);
  }
}

int run(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
        const std::string& out, int timeout_ms) {
  return finish(start(args, env, cwd, out), timeout_ms);
}

// The path of a program on the PATH, "" when there is none.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The process Wine runs a Windows program in: not the one started (that
// one runs Wine's start.exe, which starts the program in a process of its
// own), but the one named after the program, in the prefix given.
pid_t wine_process(const std::string& name, const std::string& prefix) {
  std::error_code ec;
  const std::string want = std::string(1, '\0') + "WINEPREFIX=" + prefix + '\0';
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string comm = whole_file(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comm != name) continue;
    if ((std::string(1, '\0') + whole_file(entry.path() / "environ")).find(want) != std::string::npos)
      return static_cast<pid_t>(std::atol(pid.c_str()));
  }
  return -1;
}

// Wine with a prefix of its own and its server kept running, started by us
// so that its CPU time can be read.
struct Wine {
  std::string script, exe, prefix, version;
  std::vector<std::string> env;
  pid_t server = -1;
};

struct Timed {
  bool ok = false;
  double ms = 0, cpu = -1, server_cpu = -1;
  std::string why;
};

// One download of big.k52 in dir with byte_pause_ms 2 to tq58-radiosim
// receive, by k52.exe under Wine over COM1 when wine is given, else by the
// Linux k52: timed from the simulator's first byte to its last.
Timed k52_download(const e2e::TempDir& dir, const Wine* wine) {
  Timed t;
  std::remove(dir.file("got.k52").c_str());
  e2e::RadioSim sim(TQ58_RADIOSIM, {"receive", dir.file("got.k52"), "--byte-us", "0"});
  if (sim.path().empty()) {
    t.why = "the simulator did not start";
    return t;
  }
  const std::string out = dir.file("k52.out");
  std::remove(out.c_str());
  std::vector<std::string> env;
  std::vector<std::string> args;
  if (wine) {
    env = wine->env;
    if (run({wine->script, "com", "1", sim.path()}, env, dir.path(), out, 60000) != 0) {
      t.why = "COM1 could not be linked to the simulator: " + whole_file(out);
      return t;
    }
    args = {wine->script, "run", wine->exe, "download", "big.k52", "--port", "COM1", "-y"};
  } else {
    env = e2e::clean_env(dir);
    args = {K52_BINARY, "download", "big.k52", "--port", sim.path(), "-y"};
  }
  env.push_back("TQ58_BYTE_PAUSE_MS=2");
  const pid_t child = start(args, env, dir.path(), out);
  pid_t k52 = wine ? -1 : child;
  if (wine) {
    const auto t0 = steady::now();
    while ((k52 = wine_process("k52.exe", wine->prefix)) < 0 && waitpid(child, nullptr, WNOHANG) == 0 &&
           ms_between(t0, steady::now()) < 30000)
      usleep(2000);
  }
  const char* first = "a frame is coming";  // said as the first header byte comes
  const char* last = "frame 1: header";     // said as the last frame's BCC has come
  if (k52 < 0 || !sim.wait_for(first, 30000)) {
    t.why = "no download came";
  } else {
    const double cpu0 = cpu_seconds(k52), server0 = wine ? cpu_seconds(wine->server) : -1;
    const auto t0 = steady::now();
    if (sim.wait_for(last, 30000)) {
      const auto t1 = steady::now();
      const double cpu1 = cpu_seconds(k52), server1 = wine ? cpu_seconds(wine->server) : -1;
      t.ms = ms_between(t0, t1);
      if (cpu0 >= 0 && cpu1 >= 0) t.cpu = cpu1 - cpu0;
      if (server0 >= 0 && server1 >= 0) t.server_cpu = server1 - server0;
    } else {
      t.why = "the download did not end";
    }
  }
  const int status = finish(child, 30000);
  if (wine && k52 > 0 && status < 0) kill(k52, SIGKILL);
  if (t.why.empty() && (status != 0 || !sim.wait_for("download received", 5000)))
    t.why = "k52 ended with status " + std::to_string(status) + ": " + whole_file(out) + sim.output();
  t.ok = t.why.empty();
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Why the Windows figures cannot be taken, "" when they can.
std::string windows_missing(const std::string& build, Wine& wine) {
  wine.exe = build + "/bin/k52.exe";
  wine.script = std::string(TQ58_SOURCE_DIR) + "/tests/windows/wine.sh";
  if (access(wine.exe.c_str(), R_OK) != 0) return "no " + wine.exe + " (scripts/build-windows.sh builds it)";
  if (on_path("wine").empty() && on_path("wine64").empty()) return "Wine is not installed";
  if (access(wine.script.c_str(), X_OK) != 0) return "no " + wine.script;
  return "";
}

void windows(const std::string& build, int runs) {
  Wine wine;
  if (const std::string why = windows_missing(build, wine); !why.empty()) {
    std::printf("k52.exe under Wine: the Windows figures were not taken: %s\n", why.c_str());
    return;
  }
  e2e::TempDir dir;
  std::vector<unsigned char> file = e2e::default_data_file("DEFAULTV.K52");
  if (file.size() != 2056) {
    std::printf("k52.exe under Wine: the Windows figures were not taken: no default data file\n");
    return;
  }
  file[0x11] &= static_cast<unsigned char>(~0x04);  // Extend EEPROM "Yes": 2048 bytes
  e2e::write_data_file(dir, "big.k52", file);
  wine.prefix = dir.file("wine");
  const char* path = std::getenv("PATH");
  wine.env = e2e::clean_env(dir);
  wine.env.insert(wine.env.end(), {std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "WINEPREFIX=" + wine.prefix,
                                   "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=", "WINEARCH=win64"});
  const std::string log = dir.file("wine.log");
  if (run({wine.script, "init", wine.prefix}, wine.env, dir.path(), log, 180000) != 0) {
    std::printf("k52.exe under Wine: the Windows figures were not taken: %s\n", whole_file(log).c_str());
    return;
  }
  const std::string wine_bin = on_path("wine").empty() ? on_path("wine64") : on_path("wine");
  if (run({wine_bin, "--version"}, wine.env, dir.path(), dir.file("version"), 30000) == 0) {
    wine.version = whole_file(dir.file("version"));
    while (!wine.version.empty() && std::isspace(static_cast<unsigned char>(wine.version.back())))
      wine.version.pop_back();
  }
  // The server of the prefix, kept running between the programs.
  const std::string server = on_path("wineserver");
  if (!server.empty()) {
    wine.server = start({server, "-p", "-f"}, wine.env, dir.path(), log);
    usleep(500000);
  }

  std::vector<double> linux_ms, windows_ms;
  std::printf(
      "k52 download of 2048 bytes to tq58-radiosim receive, byte_pause_ms 2, timed from the first byte the "
      "simulator received to its last (Wine's start-up left out); the Linux k52 on the simulator's pty, "
      "k52.exe%s%s over COM1 linked to it:\n",
      wine.version.empty() ? " under Wine" : " under ", wine.version.c_str());
  for (int i = 1; i <= runs; ++i) {
    const Timed l = k52_download(dir, nullptr);
    const Timed w = k52_download(dir, &wine);
    if (!l.ok || !w.ok) {
      std::printf("  run %d: %s\n", i, (!l.ok ? "the Linux k52: " + l.why : "k52.exe: " + w.why).c_str());
      continue;
    }
    linux_ms.push_back(l.ms);
    windows_ms.push_back(w.ms);
    char server_cpu[48] = "";
    if (w.server_cpu >= 0) std::snprintf(server_cpu, sizeof server_cpu, " + %.3f (wineserver)", w.server_cpu);
    std::printf("  run %d: Linux %.0f ms, %.3f CPU seconds; Windows %.0f ms, %.3f CPU seconds (k52.exe)%s\n", i, l.ms,
                l.cpu, w.ms, w.cpu, server_cpu);
  }
  if (!linux_ms.empty()) {
    const double l = median(linux_ms), w = median(windows_ms);
    std::printf("  Windows / Linux (medians %.0f and %.0f ms): ratio %.3f (aim: within 5 %%)\n", w, l, w / l);
  }
  if (wine.server > 0) {
    run({server, "-k"}, wine.env, dir.path(), log, 30000);
    finish(wine.server, 10000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int idle_seconds = 10;
  std::string windows_build = std::string(TQ58_SOURCE_DIR) + "/build-windows";
  int windows_runs = 3;
  bool windows_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle-seconds") == 0 && i + 1 < argc) idle_seconds = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--windows-build") == 0 && i + 1 < argc) windows_build = argv[++i];
    if (std::strcmp(argv[i], "--windows-runs") == 0 && i + 1 < argc) windows_runs = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--windows-only") == 0) windows_only = true;
  }
  if (windows_only) {
    windows(windows_build, windows_runs);
    return 0;
  }

  e2e::TempDir dir;
  // No settings file of the machine's user takes part in the figures.
  const std::vector<std::string> env = e2e::clean_env(dir);
  std::string program = TQ58_BINARY;
  auto p = std::make_unique<e2e::Pty>(std::vector<std::string>{program}, env, dir.path());
  bool real = p->wait_until([&] { return p->contains(" Files") || p->exited(); }, 3000) && p->contains(" Files");
  if (!real) {
    program = TQ58_TERM_DEMO;
    p = std::make_unique<e2e::Pty>(std::vector<std::string>{program}, env, dir.path());
    p->wait_for_text("TQ58 terminal demo", 3000);
  }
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
    std::printf("idle %d s: %.3f CPU seconds (%.2f%% of one core), %zu bytes written\n", idle_seconds, cpu1 - cpu0,
                100.0 * (cpu1 - cpu0) / idle_seconds, p->bytes_written() - idle_bytes0);
  } else {
    std::printf("idle %d s: CPU time not readable\n", idle_seconds);
  }
  p->kill(15);
  int st = p->exit_status(3000);
  std::string problems = p->restore_problems();
  std::printf("ended by SIGTERM: status %d, terminal %s\n", st,
              problems.empty() ? "restored" : ("not restored: " + problems).c_str());
  if (real) transfers();
  fleet();
  windows(windows_build, windows_runs);
  return 0;
}
