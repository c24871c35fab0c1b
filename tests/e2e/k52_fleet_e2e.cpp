// k52 program on a terminal with three simulated radios: the shared prompts,
// one line per port, the radio that misses the check and its own prompt,
// what every radio received and kept, the log and the exit status.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "harness.h"
#include "radiosim.h"
#include "tq58_env.h"

using e2e::Pty;
using e2e::RadioSim;

namespace {

const std::string K52 = std::string(TQ58_BINARY_DIR) + "/bin/k52";
const std::string SIM = std::string(TQ58_BINARY_DIR) + "/bin/tq58-radiosim";
// This prompt comes once in each phase, so the number of times it stands in the raw output tells
// which phase k52 has reached.
const char* const READY = "Press Enter when every radio is ready (Ctrl+C stops).";
const char* const RETRY = "Press Enter to try this radio again, or type s and Enter to skip it";

// Counts matches that may overlap, since the search goes on one character after each hit: "aa" is
// found twice in "aaa". The texts looked for here can't overlap themselves, so each printed line
// counts once.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A test's directory, its simulated radios and the means to run k52 program on them. Add the
// radios first and then call program(), which takes the ports that exist at that moment. The
// directory is declared before the radios and so is destroyed after them: a simulator never
// outlives the directory its files are in.
struct Fleet {
  e2e::TempDir dir;
  std::vector<std::unique_ptr<RadioSim>> radios;

  // The template sets dw_timer to 2000 where the default file has 1500, so a radio that was really
  // programmed can be told from one that was not.
  Fleet() {
    e2e::write_data_file(dir, "DEFAULTV.K52", e2e::default_data_file("DEFAULTV.K52"));
    std::ofstream(dir.file("fleet.yaml")) << "scan:\n  dw_timer: 2000\n"
                                             "channels:\n  - channel: 1\n    receive: 146.52\n    transmit: 146.52\n"
                                             "    tag: FLEET\n";
  }
  // The number of the radio, counted from 1, gives both its serial and its save file: the third
  // has 100003 and got3.K52. The serial keeps its six digits up to the ninth radio. The reference
  // returned stays good when more radios are added, because the vector moves only the pointers.
  RadioSim& radio(std::vector<std::string> faults = {}) {
    const std::string n = std::to_string(radios.size() + 1);
    std::vector<std::string> args = {"radio",  dir.file("DEFAULTV.K52"),     "--serial",  "10000" + n,
                                     "--save", dir.file("got" + n + ".K52"), "--byte-us", "0"};
    args.insert(args.end(), faults.begin(), faults.end());
    radios.push_back(std::make_unique<RadioSim>(SIM, args));
    return *radios.back();
  }
  // The terminal's size is given as rows, then columns. The default of 40 rows leaves room for the
  // port lines of every phase, which the tests read from the screen.
  std::unique_ptr<Pty> program(int byte_pause_ms = 0, e2e::Options terminal = {40, 100}) {
    std::vector<std::string> args = {K52, "program", "fleet.yaml"};
    for (const auto& r : radios) args.insert(args.end(), {"--port", r->path()});
    std::vector<std::string> env = e2e::clean_env(dir);
    // These two places are where kept() and log() look afterwards.
    env.insert(env.end(), {"TQ58_BYTE_PAUSE_MS=" + std::to_string(byte_pause_ms),
                           "TQ58_UPLOAD_HISTORY=" + dir.file("uploads"), "XDG_DATA_HOME=" + dir.file("data")});
    return std::make_unique<Pty>(args, env, dir.path(), terminal);
  }
  // The row of the screen that is the port's line, "" when there is none.
  static std::string port_row(const Pty& p, const RadioSim& r) {
    // The space after the path is part of the match, so that /dev/pts/1 is not taken for
    // /dev/pts/10.
    std::string found;
    for (int row = 0; row < p.rows(); ++row)
      if (p.row(row).rfind(r.path() + " ", 0) == 0) found = p.row(row);  // the newest block is the lowest
    return found;
  }
  // The state a port's line shows ("press its PTT", "read").
  static std::string state(const Pty& p, const RadioSim& r) {
    // The search for the state starts after the port's name and skips the padding: "/dev/pts/9
    // read" gives "read". A port without a row, or with nothing after its name, gives "".
    const std::string row = port_row(p, r);
    const std::size_t from = row.find_first_not_of(' ', r.path().size());
    const std::size_t to = row.find_last_not_of(' ');
    return from == std::string::npos ? "" : row.substr(from, to + 1 - from);
  }
  // Waits until the port lines of these radios show the state.
  bool wait_lines(Pty& p, const std::vector<RadioSim*>& which, const std::string& want, int ms = 10000) {
    // All the states must hold on the same look at the screen, and each is compared whole: "read"
    // is not met by a longer state that begins with it.
    return p.wait_until(
        [&] { return std::all_of(which.begin(), which.end(), [&](RadioSim* r) { return state(p, *r) == want; }); }, ms);
  }
  std::vector<RadioSim*> all() {
    std::vector<RadioSim*> out;
    for (auto& r : radios) out.push_back(r.get());
    return out;
  }
  // Every line of the programming log.
  std::vector<std::string> log() const {
    // The first line returned is the column heading, so a run with three radios gives four. A
    // carriage return at the end of a line is cut off; without one, find() gives npos and the line
    // is kept whole.
    std::istringstream in(e2e::read_text(dir.file("data/tq58/programming-log.csv")));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.find('\r')));
    return out;
  }
  // A setting of a data file as k52 show gives it ("dw_timer: 2000 msecs"),
  // its value unquoted.
  std::string setting(const std::string& file, const std::string& key) const {
    // The space before the key and the colon after it keep a key from matching the tail of a
    // longer one. The first match counts, which for a channel's key is the first channel listed.
    const e2e::PipedResult r = e2e::run_piped({K52, "show", file}, {}, dir.path());
    const std::size_t at = r.out.find(" " + key + ": ");
    if (at == std::string::npos) return "";
    const std::string line = r.out.substr(at + 1, r.out.find('\n', at) - at - 1);
    // The value starts after the key, the colon and a space, at position 10 for dw_timer, and ends
    // before the two spaces and # of a trailing remark. Without a remark the length comes out huge
    // and substr() stops at the end of the line.
    std::string value = line.substr(key.size() + 2, line.find("  #") - key.size() - 2);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    return key + ": " + value;
  }
  // The reads (and read-backs) kept in the upload history.
  std::size_t kept() const {
    // With the error code given, a history directory that doesn't exist counts as no files instead
    // of throwing.
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("uploads"), ec)) n += e.is_regular_file();
    return n;
  }
};

// The operator's way through the three phases, up to the check's PTT.
void read_program_and_check(Fleet& f, Pty& p) {
  // An ASSERT that fails in here leaves only this function. The caller has to look at
  // HasFatalFailure() afterwards, or it would go on with a run that is already lost.
  ASSERT_TRUE(p.wait_for_text("Reading 3 radios.")) << p.dump();
  ASSERT_TRUE(p.wait_for_text(READY)) << p.dump();
  p.send(e2e::keys::Enter);
  ASSERT_TRUE(f.wait_lines(p, f.all(), "press its PTT")) << p.dump();
  for (RadioSim* r : f.all()) r->enter();
  ASSERT_TRUE(f.wait_lines(p, f.all(), "read")) << p.dump();
  // The prompt of the reading phase is still in the output, so waiting for its text alone could be
  // met at once. Only the second occurrence says that programming is being offered.
  ASSERT_TRUE(p.wait_until([&] { return count(p.raw_output(), READY) == 2; })) << p.dump();
  EXPECT_TRUE(p.contains("Programming 3 radios.")) << p.dump();
  EXPECT_TRUE(p.contains("Press each radio's MON key to start downloading.")) << p.dump();
  // No enter() follows this one: the simulators take a download on their own and need their PTT
  // only for sending.
  p.send(e2e::keys::Enter);
  ASSERT_TRUE(f.wait_lines(p, f.all(), "programmed")) << p.dump();
  ASSERT_TRUE(p.wait_until([&] { return count(p.raw_output(), READY) == 3; })) << p.dump();
  EXPECT_TRUE(p.contains("Checking 3 radios.")) << p.dump();
  p.send(e2e::keys::Enter);
  ASSERT_TRUE(f.wait_lines(p, f.all(), "press its PTT")) << p.dump();
  // The function returns without waiting for the outcome of the check, which differs from test to
  // test.
  for (RadioSim* r : f.all()) r->enter();
}

TEST(K52FleetE2E, ThreeRadiosAtOnceOneMissingTheCheckIsSkippedAndAccountedFor) {
  Fleet f;
  f.radio();
  f.radio();
  // A simulator numbers its transfers: 1 is the reading, 2 the programming and 3 the read-back.
  // The fault on 3 lets this radio be programmed and spoils only the check.
  RadioSim& spoilt = f.radio({"--bad-bcc", "--fault-on", "3"});  // a wrong BCC on the read-back
  for (RadioSim* r : f.all()) ASSERT_FALSE(r->path().empty()) << r->output();
  auto p = f.program();
  read_program_and_check(f, *p);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(p->wait_for_text(RETRY)) << p->dump();
  EXPECT_TRUE(p->contains(spoilt.path() + " (serial 100003): reading it back failed: BCC Error")) << p->dump();
  p->send("s");
  p->send(e2e::keys::Enter);
  // One skipped radio makes the whole run end with 1, although the other two are verified.
  EXPECT_EQ(p->exit_status(10000), 1) << p->dump();
  EXPECT_TRUE(p->contains("(serial 100001): programmed and verified")) << p->dump();
  EXPECT_TRUE(p->contains("(serial 100002): programmed and verified")) << p->dump();
  EXPECT_TRUE(p->contains("(serial 100003): skipped: programmed, but reading it back failed: BCC Error")) << p->dump();
  EXPECT_TRUE(p->contains("2 of 3 radios programmed and verified")) << p->dump();
  EXPECT_EQ(p->restore_problems(), "");

  // Every radio received the template on what it held, and kept its serial.
  const std::vector<unsigned char> first = e2e::read_bytes(f.dir.file("got1.K52"));
  for (int i = 1; i <= 3; ++i) {
    const std::string got = f.dir.file("got" + std::to_string(i) + ".K52");
    const std::vector<unsigned char> image = e2e::read_bytes(got);
    // The size is checked before the comparison, which would otherwise read past the end of a
    // short or missing file.
    ASSERT_GE(image.size(), 0x400u) << f.radios[static_cast<std::size_t>(i - 1)]->output();
    // The comparison stops before 3F6h because the serial number lies in the bytes after it and
    // differs from radio to radio. The first 1014 bytes must be the same in all three.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 0x3F6, first.begin())) << i;
    EXPECT_EQ(f.setting(got, "dw_timer"), "dw_timer: 2000 msecs");
    EXPECT_EQ(f.setting(got, "receive"), "receive: 146.52000");  // channel 1's, the first
    EXPECT_EQ(f.setting(got, "serial"), "serial: 10000" + std::to_string(i));
  }
  // The data file the simulators started from still has its old value: programming changes what a
  // radio holds, not this file.
  EXPECT_EQ(f.setting(f.dir.file("DEFAULTV.K52"), "dw_timer"), "dw_timer: 1500 msecs");

  const std::vector<std::string> log = f.log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "time,port,serial,template,result,base_checksum,extension_checksum,history");
  std::string results;
  // The rows are searched as one text, so the test doesn't depend on the order in which the radios
  // were logged.
  for (std::size_t i = 1; i < log.size(); ++i) results += log[i] + "\n";
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(results.find("," + f.radios[static_cast<std::size_t>(i - 1)]->path() + ",10000" + std::to_string(i) +
                           "," + f.dir.file("fleet.yaml") + ","),
              std::string::npos)
        << results;
  EXPECT_EQ(count(results, ",programmed and verified,"), 2u) << results;
  // This result contains a comma, so it stands in quotes in the CSV file, while "programmed and
  // verified" needs none.
  EXPECT_EQ(count(results, ",\"skipped: programmed, but reading it back failed: BCC Error"), 1u) << results;
  EXPECT_EQ(f.kept(), 5u);  // three reads, two read-backs
}

// The fault is on transfer 3 alone, so the second read-back, transfer 4, comes through and the run
// can end with 0.
TEST(K52FleetE2E, ARadioThatMissesTheCheckIsTriedAgainOnItsOwn) {
  Fleet f;
  RadioSim& good = f.radio();
  f.radio();
  RadioSim& spoilt = f.radio({"--bad-bcc", "--fault-on", "3"});
  for (RadioSim* r : f.all()) ASSERT_FALSE(r->path().empty()) << r->output();
  auto p = f.program();
  read_program_and_check(f, *p);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(p->wait_for_text(RETRY)) << p->dump();
  EXPECT_TRUE(p->contains("Then press the radio's PTT to start uploading, for the check.")) << p->dump();
  p->send(e2e::keys::Enter);
  // The simulator must be done with the spoilt transfer before its PTT is pressed again, so that
  // the press belongs to the next one.
  ASSERT_TRUE(spoilt.wait_for("transfer 3: upload not taken")) << spoilt.output();
  // Only that radio is listened for again.
  ASSERT_TRUE(p->wait_until([&] { return count(p->screen(), "press its PTT") == 1; })) << p->dump();
  EXPECT_EQ(Fleet::state(*p, spoilt), "press its PTT") << p->dump();
  spoilt.enter();
  EXPECT_EQ(p->exit_status(10000), 0) << p->dump();
  EXPECT_TRUE(p->contains("3 of 3 radios programmed and verified")) << p->dump();
  EXPECT_TRUE(spoilt.wait_for("transfer 4: upload sent")) << spoilt.output();
  // The radios that passed are left alone: 200 ms go by without a fourth transfer on this one.
  EXPECT_FALSE(good.wait_for("transfer 4", 200)) << good.output();
  const std::vector<std::string> log = f.log();
  // The heading and one row for each radio: the failed first try adds no row of its own.
  ASSERT_EQ(log.size(), 4u);
  for (std::size_t i = 1; i < log.size(); ++i)
    EXPECT_NE(log[i].find(",programmed and verified,"), std::string::npos) << log[i];
  EXPECT_EQ(p->restore_problems(), "");
}

// The two radios are stopped in different states, one already read and the other still waiting for
// its PTT, and each must get the message that fits.
TEST(K52FleetE2E, CtrlCStopsEveryRadioAndSaysWhereEachWasLeft) {
  Fleet f;
  RadioSim& pressed = f.radio();
  RadioSim& waited = f.radio();
  for (RadioSim* r : f.all()) ASSERT_FALSE(r->path().empty()) << r->output();
  auto p = f.program();
  ASSERT_TRUE(p->wait_for_text(READY)) << p->dump();
  p->send(e2e::keys::Enter);
  ASSERT_TRUE(f.wait_lines(*p, f.all(), "press its PTT")) << p->dump();
  pressed.enter();
  ASSERT_TRUE(f.wait_lines(*p, {&pressed}, "read")) << p->dump();
  p->send(e2e::keys::CtrlC);
  EXPECT_EQ(p->exit_status(5000), 1) << p->dump();
  EXPECT_TRUE(p->contains(pressed.path() + " (serial 100001): stopped: not programmed, the radio is as it was"))
      << p->dump();
  // No serial stands in this line: k52 learns it by reading the radio, and this one was never
  // read.
  EXPECT_TRUE(p->contains(waited.path() + ": stopped: not read, the radio is as it was")) << p->dump();
  EXPECT_TRUE(p->contains("0 of 2 radios programmed and verified")) << p->dump();
  EXPECT_EQ(p->restore_problems(), "");
  EXPECT_EQ(f.log().size(), 3u);
  // Transfer 2 would be the programming, which must not start after the stop.
  EXPECT_FALSE(pressed.wait_for("transfer 2", 300)) << pressed.output();
}

// The terminal closed: every radio still gets its row in the log, whether
// the hang-up came while the radios were programmed or while a prompt
// waited (a shell passes on its own hang-up: a second one comes).
TEST(K52FleetE2E, AHangUpStopsEveryRadioAndTheLogSaysWhereEachWasLeft) {
  const std::string programming =
      "stopped while programming: the radio may now hold a partly programmed memory and "
      "must be programmed again";
  for (const bool during : {true, false}) {
    Fleet f;
    RadioSim& one = f.radio();
    RadioSim& two = f.radio();
    for (RadioSim* r : f.all()) ASSERT_FALSE(r->path().empty()) << r->output();
    // 1024 bytes at 20 ms each take about 20.5 s, so the hang-up below falls well inside the
    // programming.
    auto p = f.program(20);  // a download of some 20 s
    ASSERT_TRUE(p->wait_for_text(READY)) << p->dump();
    if (during) {
      p->send(e2e::keys::Enter);
      ASSERT_TRUE(f.wait_lines(*p, f.all(), "press its PTT")) << p->dump();
      one.enter();
      two.enter();
      ASSERT_TRUE(f.wait_lines(*p, f.all(), "read", 20000)) << p->dump();
      ASSERT_TRUE(p->wait_until([&] { return count(p->raw_output(), READY) == 2; })) << p->dump();
      p->send(e2e::keys::Enter);
      // Both simulators must have begun to receive. Before that a radio would still be as it was,
      // and the log would rightly say something else.
      ASSERT_TRUE(one.wait_for("a frame is coming") && two.wait_for("a frame is coming")) << one.output();
    }
    const auto t0 = std::chrono::steady_clock::now();
    // The process number is taken before the terminal goes, for the second signal sent after it.
    const int pid = p->pid();
    p->hang_up();
    ::kill(pid, SIGHUP);
    // k52 has to end by its own exit with 1, and not be killed by the signal, or the rows of the
    // log would not be written.
    EXPECT_EQ(p->exit_status(10000), 1);
    // Five seconds is far less than the download would still need, so k52 must break it off and
    // not finish it first.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    const std::vector<std::string> log = f.log();
    ASSERT_EQ(log.size(), 3u) << during;
    std::string results;
    for (std::size_t i = 1; i < log.size(); ++i) results += log[i] + "\n";
    if (during) {
      EXPECT_EQ(count(results, programming), 2u) << results;
    } else {
      EXPECT_EQ(count(results, "stopped: not read, the radio is as it was"), 2u) << results;
      EXPECT_FALSE(one.wait_for("transfer", 200)) << one.output();
    }
    // The save file comes from a completed download, and in neither case was there one.
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("got1.K52")));
  }
}

// More ports than the terminal has rows: the lines cannot be redrawn in
// place (a cursor moved up past the top row stays on it), so they come as
// plain lines, one when a port's state changes.
TEST(K52FleetE2E, MorePortsThanRowsGivePlainLines) {
  Fleet f;
  for (int i = 0; i < 4; ++i) f.radio();
  for (RadioSim* r : f.all()) ASSERT_FALSE(r->path().empty()) << r->output();
  // Four rows for four ports: the block of lines and the prompt can't be on the screen together.
  auto p = f.program(0, {4, 100});
  ASSERT_TRUE(p->wait_for_text("(Ctrl+C stops).")) << p->dump();
  p->send(e2e::keys::Enter);
  // The raw output is counted because lines scroll off so small a screen. Four matches mean one
  // line for each port, with no repeats while its state stays the same.
  ASSERT_TRUE(p->wait_until([&] { return count(p->raw_output(), "  press its PTT\r\n") == 4; })) << p->dump();
  for (RadioSim* r : f.all()) r->enter();
  ASSERT_TRUE(p->wait_until([&] { return count(p->raw_output(), "  read\r\n") == 4; })) << p->raw_output();
  // A port's name is padded to the longest (/dev/pts/9 beside /dev/pts/10).
  const auto has_line = [&](const std::string& port, const std::string& state) {
    const std::string out = p->raw_output();
    // Every occurrence of the name is tried, since it also stands at other places, such as in
    // lines with another state.
    for (std::size_t at = out.find(port); at != std::string::npos; at = out.find(port, at + 1)) {
      std::size_t i = at + port.size();
      while (i < out.size() && out[i] == ' ') ++i;
      // At least two spaces must part name and state. A short name that is only the beginning of a
      // longer one has a digit next and fails here. With /dev/pts/10 as the longest, "/dev/pts/9"
      // is followed by three spaces and passes. The 2 added to the length is for the line end.
      if (i - at - port.size() >= 2 && out.compare(i, state.size() + 2, state + "\r\n") == 0) return true;
    }
    return false;
  };
  for (RadioSim* r : f.all()) {
    EXPECT_TRUE(has_line(r->path(), "press its PTT")) << p->raw_output();
    EXPECT_TRUE(has_line(r->path(), "read")) << p->raw_output();
  }
  EXPECT_EQ(p->raw_output().find("\x1b["), std::string::npos) << p->raw_output();  // no cursor moves
  p->send(e2e::keys::CtrlC);
  EXPECT_EQ(p->exit_status(5000), 1);
}

}  // namespace
