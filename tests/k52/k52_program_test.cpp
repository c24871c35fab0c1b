// k52 program against several simulated radios at once, and download
// --verify: without a terminal each phase starts at once, the plain lines on
// standard error say when a radio is listened for, and the test presses
// that radio's PTT as its operator would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "k52_run.h"
#include "radiosim.h"
#include "support/small_disk.h"

using k52test::Result;
using k52test::Workdir;

namespace {

const char* const LISTENING = "  press its PTT";
const char* const LOG_HEADER = "time,port,serial,template,result,base_checksum,extension_checksum,history\r\n";

// Runs k52 with the arguments and, whenever a line says that a port is
// listened for, presses the PTT of the radio on it (unless it is one that
// never sends).
// `meanwhile` sees the standard error so far at every look, with the pid.
Result operate(const Workdir& w, const std::vector<e2e::RadioSim*>& radios, const std::vector<std::string>& args,
               const std::string& input = "", const std::set<const e2e::RadioSim*>& silent = {},
               const std::function<void(const std::string&, int)>& meanwhile = {}) {
  const int pid = w.start(args, input);
  // Offset just past the last whole line handled. The error text is read anew at each look, so
  // this keeps a line from being acted on twice, and a line still without its newline waits for
  // the next look.
  std::size_t done = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!w.ended(pid) && std::chrono::steady_clock::now() < until) {
    const std::string err = w.read(".stderr");
    // Called at every look, even when nothing new was written, so a callback that should act once
    // must remember that it did.
    if (meanwhile) meanwhile(err, pid);
    for (std::size_t end; (end = err.find('\n', done)) != std::string::npos; done = end + 1) {
      const std::string line = err.substr(done, end - done);
      const std::size_t at = line.find(LISTENING);
      // The phrase must end the line; a line that merely contains it is no request for the PTT.
      if (at == std::string::npos || at + std::string(LISTENING).size() != line.size()) continue;
      // Steps back over the padding between port and phrase. In "/dev/pts/3    press its PTT" the
      // phrase with its two spaces is found at 12, the last character that is not a space is at 9,
      // and the first 10 characters are the port.
      const std::string port = line.substr(0, line.find_last_not_of(' ', at) + 1);
      // Each announcement keys the radio again, so one that is read, programmed and read back gets
      // a press for each phase that asks for it.
      for (e2e::RadioSim* r : radios)
        if (r->path() == port && !silent.count(r)) r->enter();
    }
    usleep(20000);
  }
  return w.finish(pid);
}

// The text of a setting in a data file as show gives it: the first
// "key: value" line after `after` (a record's own line such as
// "- channel: 1"), without its comment.
std::string shown(const Workdir& w, const std::string& file, const std::string& key, const std::string& after = "") {
  const std::string yaml = w.k52({"show", file}).out;
  const std::size_t from = after.empty() ? 0 : yaml.find(after);
  // The space before the key and the colon after it make the whole key match, not the end of a
  // longer one. If the record line is not found the search starts at the end of the text, so the
  // result is empty and not another record's value.
  const std::size_t at = yaml.find(" " + key + ": ", from == std::string::npos ? yaml.size() : from);
  if (at == std::string::npos) return "";
  // Skips the leading space, the key, the colon and the space after it: for " tag: FLEET" that is
  // 3 + 3 = 6 characters.
  const std::size_t v = at + key.size() + 3;
  std::string value = yaml.substr(v, yaml.find('\n', v) - v);
  // The comment must go before the quotes, since the closing quote is only the last character once
  // it is gone.
  value = value.substr(0, value.find("  #"));
  if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // A newline at the end adds no empty element, so the size of the result is the number of lines;
  // a carriage return is dropped.
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::vector<std::string> fields(const std::string& csv_line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : csv_line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// A bench of radios on simulators: radio i has serial 10000i and saves
// what it was programmed with to got<i>.K52.
struct Bench {
  // Declared before the simulators so that it is destroyed after them: they are given paths inside
  // this directory.
  Workdir w;
  // Held by pointer so that the references radio() hands out stay valid when the vector grows.
  std::vector<std::unique_ptr<e2e::RadioSim>> sims;

  Bench() {
    w.env = {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY=" + w.path("uploads"), "XDG_DATA_HOME=" + w.path("data")};
    w.copy_default("DEFAULTV.K52", "DEFAULTV.K52");
    w.copy_default("defaultu.k52", "defaultu.k52");
  }
  e2e::RadioSim& radio(const std::string& image, std::vector<std::string> faults = {}) {
    const std::string n = std::to_string(sims.size() + 1);
    std::vector<std::string> args = {
        "radio", w.path(image), "--serial", "10000" + n, "--save", w.path("got" + n + ".K52"), "--byte-us", "0"};
    args.insert(args.end(), faults.begin(), faults.end());
    sims.push_back(std::make_unique<e2e::RadioSim>(RADIOSIM, args));
    return *sims.back();
  }
  std::vector<e2e::RadioSim*> all() const {
    std::vector<e2e::RadioSim*> out;
    for (const auto& s : sims) out.push_back(s.get());
    return out;
  }
  std::vector<std::string> program(const std::string& tmpl, std::vector<std::string> more = {}) const {
    std::vector<std::string> args = {"program", tmpl};
    for (const auto& s : sims) args.insert(args.end(), {"--port", s->path()});
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::vector<std::string> log() const { return lines(w.read("data/tq58/programming-log.csv")); }
  // A data file made from a default one with a settings file (and the
  // manufacturer password, for the manufacturer's settings).
  void make(const std::string& name, const std::string& base, const std::string& yaml) const {
    w.write(name + ".yaml", yaml);
    const Result r = w.k52({"apply", name + ".yaml", "-b", base, "-o", name, "-m"}, "KR52\n");
    ASSERT_EQ(r.status, 0) << r.err;
  }
};

// Mixes settings with different fates: the timer and channel 1 go to every radio, the injection
// only with -m, and the serial 999999 to none.
const char* const FLEET_YAML =
    "hardware:\n  injection: Upper\n"
    "scan:\n  dw_timer: 2000\n"
    "channels:\n  - channel: 1\n    receive: 146.52\n    transmit: 146.52\n    tag: FLEET\n"
    "marketing:\n  serial: 999999\n";

TEST(K52Program, EveryRadioGetsTheTemplateAndKeepsItsSerialAndFactorySettings) {
  const struct {
    std::vector<std::string> args;
    std::string input, injection, result;
  } cases[] = {
      {{}, "", "Lower", "programmed and verified"},
      {{"-m"}, "KR52\n", "Upper", "programmed and verified"},  // the manufacturer's settings go too
      {{"--no-verify"}, "", "Lower", "programmed (not verified)"},
  };
  for (const auto& c : cases) {
    Bench b;
    b.w.write("fleet.yaml", FLEET_YAML);
    b.make("ctcss.K52", "DEFAULTV.K52", "option:\n  ctcss_device: \"Yes\"\n");
    b.radio("DEFAULTV.K52");
    b.radio("ctcss.K52");
    for (const auto& s : b.sims) ASSERT_FALSE(s->path().empty()) << s->output();
    const Result r = operate(b.w, b.all(), b.program("fleet.yaml", c.args), c.input);
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 1; i <= 2; ++i) {
      const std::string got = "got" + std::to_string(i) + ".K52";
      ASSERT_TRUE(b.w.exists(got)) << b.sims[i - 1]->output();
      EXPECT_EQ(shown(b.w, got, "dw_timer"), "2000 msecs");
      EXPECT_EQ(shown(b.w, got, "receive", "- channel: 1\n"), "146.52000");
      EXPECT_EQ(shown(b.w, got, "tag", "- channel: 1\n"), "FLEET");
      EXPECT_EQ(shown(b.w, got, "serial"), "10000" + std::to_string(i));  // never the template's 999999
      EXPECT_EQ(shown(b.w, got, "injection"), c.injection);
      EXPECT_TRUE(r.out.find("(serial 10000" + std::to_string(i) + "): " + c.result) != std::string::npos) << r.out;
    }
    EXPECT_EQ(shown(b.w, "got2.K52", "ctcss_device"), "Yes");  // the radio's own option item
    EXPECT_NE(r.out.find("2 of 2 radios"), std::string::npos) << r.out;
    if (c.args.empty()) {
      EXPECT_NE(r.err.find("fleet.yaml: 1 setting only the manufacturer may change stays as each radio has it"),
                std::string::npos)
          << r.err;
    }
    // The log: a header and a line for each radio.
    const std::vector<std::string> log = b.log();
    ASSERT_EQ(log.size(), 3u) << b.w.read("data/tq58/programming-log.csv");
    EXPECT_EQ(log[0], "time,port,serial,template,result,base_checksum,extension_checksum,history");
    std::set<std::string> serials;
    for (int i = 1; i <= 2; ++i) {
      const std::vector<std::string> f = fields(log[static_cast<std::size_t>(i)]);
      ASSERT_EQ(f.size(), 8u) << log[static_cast<std::size_t>(i)];
      EXPECT_EQ(f[0].size(), 25u) << f[0];  // 2026-12-23T09:15:30+01:00
      EXPECT_EQ(f[3], b.w.path("fleet.yaml"));
      EXPECT_EQ(f[4], c.result);
      const int radio = f[2] == "100001" ? 1 : 2;
      serials.insert(f[2]);
      EXPECT_EQ(f[1], b.sims[static_cast<std::size_t>(radio - 1)]->path());
      // The base checksum sent is the one the radio holds.
      const std::string got = b.w.read("got" + std::to_string(radio) + ".K52");
      char sum[8];
      std::snprintf(sum, sizeof sum, "%04X",
                    static_cast<unsigned char>(got[38]) | static_cast<unsigned char>(got[39]) << 8);
      EXPECT_EQ(f[5], sum);
      EXPECT_EQ(f[6], "");  // a 1024-byte radio: no extension
      // The history copy of the first read: the radio as it was.
      EXPECT_NE(f[7].find(b.w.path("uploads/")), std::string::npos) << f[7];
      EXPECT_EQ(shown(b.w, f[7], "serial"), f[2]);
      EXPECT_EQ(shown(b.w, f[7], "dw_timer"), "1500 msecs");
    }
    EXPECT_EQ(serials, (std::set<std::string>{"100001", "100002"}));
  }
}

TEST(K52Program, ARadioTheTemplateDoesNotFitStaysAsItWasAndTheOthersGoOn) {
  Bench b;
  b.make("fleet.K52", "DEFAULTV.K52", "scan:\n  dw_timer: 2000\n");  // a data file as the template
  b.radio("DEFAULTV.K52");
  e2e::RadioSim& uhf = b.radio("defaultu.k52");
  const Result r = operate(b.w, b.all(), b.program("fleet.K52"));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(shown(b.w, "got1.K52", "dw_timer"), "2000 msecs");
  EXPECT_FALSE(b.w.exists("got2.K52"));
  EXPECT_TRUE(uhf.wait_for("transfer 1: upload sent")) << uhf.output();
  EXPECT_FALSE(uhf.wait_for("transfer 2", 300)) << uhf.output();  // never programmed
  const std::string why =
      "not programmed: the template does not fit: the template is for the band VHF, the radio is UHF";
  EXPECT_NE(r.out.find(uhf.path() + " (serial 100002): " + why), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 of 2 radios programmed and verified"), std::string::npos) << r.out;
  const std::vector<std::string> log = b.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[1].find(why), std::string::npos) << log[1];  // the one done first
  EXPECT_EQ(fields(log[1])[5], "");                          // nothing was sent to it
  EXPECT_EQ(fields(log[2])[4], "programmed and verified");
}

// A template of the other band is refused for its band, said before what
// its settings would do on the radio.
TEST(K52Program, ARadioOfTheOtherBandIsToldTheTemplatesBandFirst) {
  Bench b;
  b.make("ten.K52", "DEFAULTV.K52", "groups:\n  - group: 1\n    count: 10\n");
  b.w.write("uhf.yaml", "hardware:\n  band: UHF\nchannels:\n  - channel: 40\n    receive: 451.0\n");
  e2e::RadioSim& vhf = b.radio("ten.K52");
  const Result r = operate(b.w, b.all(), b.program("uhf.yaml"));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find(vhf.path() +
                       " (serial 100001): not programmed: the template does not fit: the template is for the band "
                       "UHF, the radio is VHF (and 1 more)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("channel 40 is outside the groups"), std::string::npos) << r.err;
  EXPECT_FALSE(b.w.exists("got1.K52"));
}

TEST(K52Program, EachRadioThatMissesAPhaseIsAccountedForAndTheOthersGoOn) {
  Bench b;
  b.w.write("fleet.yaml", "scan:\n  dw_timer: 2000\n");
  b.radio("DEFAULTV.K52");
  e2e::RadioSim& spoilt = b.radio("DEFAULTV.K52", {"--bad-bcc", "--fault-on", "3"});  // on the read-back
  e2e::RadioSim& idle = b.radio("DEFAULTV.K52");
  e2e::RadioSim& worn = b.radio("DEFAULTV.K52", {"--read-only"});
  const Result r =
      operate(b.w, b.all(), b.program("fleet.yaml", {"--port", b.w.path("none"), "--timeout", "3"}), "", {&idle});
  EXPECT_EQ(r.status, 1) << r.err;
  const struct {
    std::string port, result;
  } want[] = {
      {b.sims[0]->path() + " (serial 100001)", "programmed and verified"},
      {spoilt.path() + " (serial 100002)", "programmed, but reading it back failed: BCC Error"},
      {idle.path(), "read failed: no frame came from the radio: no frame within 3 s"},
      {worn.path() + " (serial 100004)", "verify found 1 difference"},
      {b.w.path("none"), "not read: " + b.w.path("none") + ": no such device"},
  };
  for (const auto& x : want)
    EXPECT_NE(r.out.find(x.port + ": " + x.result), std::string::npos) << x.port << "\n" << r.out;
  EXPECT_NE(r.out.find("1 of 5 radios programmed and verified"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("(serial 100004): scan dw_timer: sent 2000 msecs, the radio holds 1500 msecs"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(b.log().size(), 6u);
  EXPECT_TRUE(spoilt.wait_for("transfer 2: download received")) << spoilt.output();
  EXPECT_FALSE(idle.wait_for("transfer", 200)) << idle.output();
}

TEST(K52Program, CtrlCWhileProgrammingStopsEveryRadioBetweenTwoBytesAndSaysWhatItMayHold) {
  Bench b;
  b.w.env.front() = "TQ58_BYTE_PAUSE_MS=20";  // a download of some 20 s
  b.w.write("fleet.yaml", "scan:\n  dw_timer: 2000\n");
  e2e::RadioSim& one = b.radio("DEFAULTV.K52");
  e2e::RadioSim& two = b.radio("DEFAULTV.K52");
  bool sent = false;
  const auto t0 = std::chrono::steady_clock::now();
  const Result r = operate(b.w, b.all(), b.program("fleet.yaml"), "", {}, [&](const std::string& err, int pid) {
    if (!sent && err.find("  programming\n") != std::string::npos && one.wait_for("a frame is coming", 0) &&
        two.wait_for("a frame is coming", 0)) {
      kill(pid, SIGINT);
      sent = true;
    }
  });
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string held =
      "stopped while programming: the radio may now hold a partly programmed memory and must be "
      "programmed again";
  EXPECT_NE(r.out.find(one.path() + " (serial 100001): " + held), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(two.path() + " (serial 100002): " + held), std::string::npos) << r.out;
  const std::vector<std::string> log = b.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(fields(log[1])[4], held);
  EXPECT_EQ(fields(log[1])[5].size(), 4u);  // the checksum of what began to go
  EXPECT_FALSE(b.w.exists("got1.K52"));
}

// A radio that starts sending by itself after a second, at the pace of a
// real line, its operator pressing Enter as well: it is read once, and
// takes the download whole.
TEST(K52Program, ARadioStartedByTheClockIsReadOnceAndProgrammed) {
  Bench b;
  b.w.write("fleet.yaml", "scan:\n  dw_timer: 2000\n");
  e2e::RadioSim& radio = b.radio("DEFAULTV.K52", {"--start-after", "1", "--byte-us", "2292"});
  const Result r = operate(b.w, b.all(), b.program("fleet.yaml", {"-y"}));
  EXPECT_EQ(r.status, 0) << r.err << radio.output();
  EXPECT_NE(r.out.find("(serial 100001): programmed and verified"), std::string::npos) << r.out;
  EXPECT_EQ(shown(b.w, "got1.K52", "dw_timer"), "2000 msecs");
}

// A port's name with control bytes shows them as \xNN in the summary and
// the log; one a spreadsheet would take for a formula is guarded there.
TEST(K52Program, PortNamesAreShownSafelyInTheSummaryAndTheLog) {
  Bench b;
  b.w.write("fine.yaml", "scan:\n  dw_timer: 2000\n");
  const Result r = b.w.k52({"program", "fine.yaml", "--port", "=1+1", "--port", "tty\x1b]0;x\x07"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("\n=1+1: not read: =1+1: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\ntty\\x1B]0;x\\x07: not read: tty\\x1B]0;x\\x07: "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  const std::vector<std::string> log = b.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(fields(log[1])[1], "'=1+1");
  EXPECT_EQ(fields(log[2])[1], "tty\\x1B]0;x\\x07");
}

TEST(K52Program, NothingIsTouchedWhenTheCommandOrTheTemplateIsWrong) {
  Bench b;
  b.w.write("bad.yaml", "scan:\n  dw_timer: 2000\n  no_such_key: 1\n");
  b.w.write("fine.yaml", "scan:\n  dw_timer: 2000\n");
  // A frequency of neither band: no radio can take it.
  b.w.write("noband.yaml", "channels:\n  - channel: 1\n    receive: 300.0\n");
  b.w.write("uhf146.yaml", "hardware:\n  band: UHF\nchannels:\n  - channel: 1\n    receive: 146.52\n");
  ASSERT_EQ(mkfifo(b.w.path("fifo.yaml").c_str(), 0600), 0);  // reading it would wait for a writer
  e2e::RadioSim& radio = b.radio("DEFAULTV.K52");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string said;
  } cases[] = {
      {b.program("noband.yaml"), 1, "on a UHF radio: channel 1 receive: \"300.0\" is not allowed"},
      // One of the other band: its own band is what keeps it from a radio.
      {b.program("uhf146.yaml"), 1, "on a VHF radio: the template is for the band UHF, the radio is VHF\n"},
      {b.program("fifo.yaml"), 1, "fifo.yaml: not a plain file"},
      {b.program("/dev/stdin"), 1, "/dev/stdin: not a plain file"},
      {b.program("bad.yaml"), 1, "no_such_key"},
      {b.program("-"), 1, "a template cannot come from standard input"},
      {b.program("missing.K52"), 1, "no radio was touched"},
      {b.program("fine.yaml", {"--port", radio.path()}), 2, "the same port as"},
      {{"program", "fine.yaml"}, 2, "--port"},
      {b.program("fine.yaml", {"--log", b.w.path("no/such/dir/log.csv")}), 1, "cannot write the programming log"},
  };
  for (const auto& c : cases) {
    const Result r = b.w.k52(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_FALSE(b.w.exists("data/tq58/programming-log.csv"));
  EXPECT_FALSE(radio.wait_for("transfer", 300)) << radio.output();
}

TEST(K52Program, TheDefaultLogIsNeverWrittenThroughALink) {
  Bench b;
  b.w.write("fine.yaml", "scan:\n  dw_timer: 2000\n");
  b.w.write("elsewhere", "kept\n");
  // The directory has to be made by hand, as no run has created it yet. The link stands where the
  // default log would go, and its target's text shows whether anything was written through it.
  ASSERT_EQ(std::system(("mkdir -p " + b.w.path("data/tq58") + " && ln -s " + b.w.path("elsewhere") + " " +
                         b.w.path("data/tq58/programming-log.csv"))
                            .c_str()),
            0);
  b.radio("DEFAULTV.K52");
  const Result r = b.w.k52(b.program("fine.yaml"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("it is a symbolic link, which is not followed"), std::string::npos) << r.err;
  EXPECT_EQ(b.w.read("elsewhere"), "kept\n");
}

TEST(K52Program, ARowTheFullDiskCutsShortLeavesTheLogAsItWas) {
  const testfiles::SmallDisk disk(16);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  Bench b;
  b.w.write("fine.yaml", "scan:\n  dw_timer: 2000\n");
  b.radio("DEFAULTV.K52");
  const std::string log = disk.at("log.csv");
  // Some bytes are left in the log's last page: a row goes in only in part.
  const std::string held =
      std::string(LOG_HEADER) + std::string(4096 - 30 - std::string(LOG_HEADER).size(), 'x') + "\r\n";
  std::ofstream(log, std::ios::binary) << held;
  disk.fill();
  Result r = operate(b.w, b.all(), b.program("fine.yaml", {"--log", log, "--no-verify"}));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot add to the programming log " + log + ": No space left on device"), std::string::npos)
      << r.err;
  EXPECT_EQ(testfiles::read_text(log), held);
  // With room again the next row starts on a line of its own.
  disk.free();
  r = operate(b.w, b.all(), b.program("fine.yaml", {"--log", log, "--no-verify"}));
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(testfiles::read_text(log));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(fields(rows[2])[4], "programmed (not verified)");
}

// --log -: the log's rows on standard output, the summary on standard error.
TEST(K52Program, TheLogCanGoToStandardOutput) {
  Bench b;
  b.w.write("fine.yaml", "scan:\n  dw_timer: 2000\n");
  b.radio("DEFAULTV.K52");
  const Result r = operate(b.w, b.all(), b.program("fine.yaml", {"--log", "-", "--no-verify"}));
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  ASSERT_EQ(rows.size(), 2u) << r.out;
  EXPECT_EQ(rows[0] + "\r\n", LOG_HEADER);
  EXPECT_EQ(fields(rows[1])[4], "programmed (not verified)");
  EXPECT_NE(r.err.find("(serial 100001): programmed (not verified)\n1 of 1 radio programmed"), std::string::npos)
      << r.err;
  EXPECT_FALSE(b.w.exists("-"));
  EXPECT_FALSE(b.w.exists("data/tq58/programming-log.csv"));
}

// Standard output a pipe whose reader went: the log cannot take lines, which
// is said, and nothing ends k52 before it can say it.
TEST(K52Program, ALogOnAPipeNobodyReadsIsSaidNotDiedOf) {
  Bench b;
  b.w.write("fine.yaml", "scan:\n  dw_timer: 2000\n");
  e2e::RadioSim& radio = b.radio("DEFAULTV.K52");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  close(out[0]);
  std::vector<std::string> args = {K52_BINARY, "program", "fine.yaml", "--port", radio.path(), "--log", "-"};
  std::vector<std::string> env = {"HOME=" + b.w.path(""), "XDG_CONFIG_HOME=" + b.w.path(".config"),
                                  "PATH=/usr/bin:/bin"};
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string err = b.w.path("err.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (dup2(out[1], 1) < 0 || e < 0 || dup2(e, 2) < 0 || chdir(b.w.path("").c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(b.w.read("err.txt").find("cannot write the programming log on standard output: Broken pipe"),
            std::string::npos)
      << b.w.read("err.txt");
  EXPECT_FALSE(radio.wait_for("transfer", 200)) << radio.output();
}

TEST(K52DownloadVerify, ReadsTheRadioBackAndTellsEveryDifference) {
  Bench b;
  // Changes one setting only, so the radio that keeps its old memory must show exactly one
  // difference.
  b.make("new.K52", "DEFAULTV.K52", "scan:\n  dw_timer: 2000\n");
  e2e::RadioSim& good = b.radio("DEFAULTV.K52");
  e2e::RadioSim& worn = b.radio("DEFAULTV.K52", {"--read-only"});
  Result r = operate(b.w, {&good}, {"download", "new.K52", "--port", good.path(), "--verify"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Checked: the radio holds what was sent"), std::string::npos) << r.err;
  // Standard output carries the differences alone, so it is empty when the check succeeds; the
  // verdict goes to standard error.
  EXPECT_EQ(r.out, "");
  r = operate(b.w, {&worn}, {"download", "new.K52", "--port", worn.path(), "--verify"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "scan dw_timer: 2000 msecs -> 1500 msecs\n");
  EXPECT_NE(r.err.find("the check found 1 setting in which the radio differs from what was sent"), std::string::npos)
      << r.err;
  // The read-backs are kept as every upload is.
  EXPECT_EQ(lines(b.w.k52({"history"}).out).size(), 2u);
}

}  // namespace
