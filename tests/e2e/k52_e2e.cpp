// k52 on a terminal: the operator's instructions, the wait for Enter, the
// progress bar on standard error, and Ctrl+C typed while it waits.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness.h"
#include "radiosim.h"
#include "tq58_env.h"

using e2e::Pty;
using e2e::RadioSim;

namespace {

// k52 is started by its full path under TQ58_BINARY_DIR, so no lookup along PATH can pick up
// another copy of it.
const std::string K52 = std::string(TQ58_BINARY_DIR) + "/bin/k52";
const std::string SIM = std::string(TQ58_BINARY_DIR) + "/bin/tq58-radiosim";

// The test's clean environment with the pause between bytes set to 0. At 20 ms a byte, 1024 bytes
// would take over 20 seconds, longer than the waits below allow.
std::vector<std::string> quick_env(const e2e::TempDir& dir) {
  std::vector<std::string> env = e2e::clean_env(dir);
  env.push_back("TQ58_BYTE_PAUSE_MS=0");
  return env;
}

// The simulator plays the receiving radio and k52 sends. The simulator must be up first, since the
// name of its port goes on k52's command line.
TEST(K52Terminal, DownloadWaitsForEnterAndShowsItsProgress) {
  e2e::TempDir dir;
  const std::string file = e2e::write_data_file(dir, "radio.K52", e2e::default_data_file("DEFAULTV.K52"));
  RadioSim sim(SIM, {"receive", dir.file("got.k52"), "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  Pty p({K52, "download", file, "--port", sim.path()}, quick_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Press the radio's MON key")) << p.dump();
  ASSERT_TRUE(p.wait_for_text("Press Enter when the radio is ready")) << p.dump();
  p.send(e2e::keys::Enter);
  ASSERT_TRUE(p.wait_for_text("100%", 10000)) << p.dump() << sim.output();
  ASSERT_TRUE(p.wait_for_text("Download is completed")) << p.dump();
  // The opening bracket marks the redrawn bar. The tests on a dumb terminal look for the same text
  // to show that the bar is absent there.
  EXPECT_TRUE(p.wait_for_text("Downloading [")) << p.dump();
  EXPECT_EQ(p.exit_status(), 0);
  // An exit status of 0 is k52's own view of the transfer; this line is the radio's side of it.
  EXPECT_TRUE(sim.wait_for("download received")) << sim.output();
}

// A terminal that cannot move its cursor (an editor's shell buffer) gets
// the progress as plain lines, and no control sequence at all.
TEST(K52Terminal, ADumbTerminalGetsPlainProgressLines) {
  e2e::TempDir dir;
  const std::string file = e2e::write_data_file(dir, "radio.K52", e2e::default_data_file("DEFAULTV.K52"));
  RadioSim sim(SIM, {"receive", dir.file("got.k52"), "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  // Only the terminal type differs from quick_env(), which has no parameter for it, so the byte
  // pause is added by hand.
  std::vector<std::string> env = e2e::clean_env(dir, "dumb");
  env.push_back("TQ58_BYTE_PAUSE_MS=0");
  // With -y the download goes ahead without the Enter prompt; this test never sends an Enter.
  Pty p({K52, "download", file, "--port", sim.path(), "-y"}, env, dir.path());
  ASSERT_TRUE(p.wait_for_text("Download is completed", 10000)) << p.dump() << sim.output();
  EXPECT_EQ(p.exit_status(), 0);
  // The bytes as k52 wrote them are searched, because line ends and escape characters can't be
  // looked up as text on the screen.
  const std::string& raw = p.raw_output();
  // The percentage is padded to three places: 0 has two spaces of padding, 50 has one and 100 has
  // none.
  for (const char* line : {"Downloading   0%\r\n", "Downloading  50%\r\n", "Downloading 100%\r\n"})
    EXPECT_NE(raw.find(line), std::string::npos) << line << "\n" << p.dump();
  EXPECT_EQ(raw.find('\x1b'), std::string::npos) << p.dump();
  EXPECT_EQ(raw.find("Downloading ["), std::string::npos) << p.dump();
}

// The simulator's "radio" mode takes part in both directions, first sending its memory and then
// receiving the new one. With --no-verify there is no read-back, so a single enter() is enough for
// the whole run.
TEST(K52Terminal, ADumbTerminalGetsTheFleetsProgressAsPlainLines) {
  e2e::TempDir dir;
  const std::string file = e2e::write_data_file(dir, "radio.K52", e2e::default_data_file("DEFAULTV.K52"));
  RadioSim sim(SIM, {"radio", file, "--byte-us", "0"});
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  std::vector<std::string> env = e2e::clean_env(dir, "dumb");
  // The upload history and the data directory are moved into the test's own directory, so that
  // nothing is written among the user's files.
  env.insert(env.end(), {"TQ58_BYTE_PAUSE_MS=0", "TQ58_UPLOAD_HISTORY=" + dir.file("uploads"),
                         "XDG_DATA_HOME=" + dir.file("data")});
  Pty p({K52, "program", file, "--port", sim.path(), "-y", "--no-verify"}, env, dir.path());
  ASSERT_TRUE(p.wait_for_text("press its PTT", 10000)) << p.dump();
  sim.enter();
  EXPECT_EQ(p.exit_status(10000), 0) << p.dump() << sim.output();
  EXPECT_EQ(p.raw_output().find('\x1b'), std::string::npos) << p.dump();
  EXPECT_NE(p.raw_output().find(sim.path() + "  programmed"), std::string::npos) << p.dump();
}

// Two runs share one simulator and are stopped at different points. The upload is stopped after
// Enter, while k52 listens for the radio; the download is stopped at the prompt itself. Each has
// its own closing message.
TEST(K52Terminal, CtrlCWhileWaitingForTheRadioStopsAndSaysSo) {
  e2e::TempDir dir;
  const std::string file = e2e::write_data_file(dir, "radio.K52", e2e::default_data_file("DEFAULTV.K52"));
  RadioSim sim(SIM, {"send", file, "--byte-us", "0"});  // waits for its Enter: the radio never sends
  ASSERT_FALSE(sim.path().empty()) << sim.output();
  Pty p({K52, "upload", "--port", sim.path(), "-o", dir.file("out.K52")}, quick_env(dir), dir.path());
  ASSERT_TRUE(p.wait_for_text("Press Enter when the radio is ready")) << p.dump();
  p.send(e2e::keys::Enter);
  ASSERT_TRUE(p.wait_for_text("press the radio's PTT")) << p.dump();
  p.send(e2e::keys::CtrlC);
  ASSERT_TRUE(p.wait_for_text("stopped: nothing was changed")) << p.dump();
  EXPECT_EQ(p.exit_status(), 1);
  // And at the prompt, before anything went over the line.
  Pty q({K52, "download", file, "--port", sim.path()}, quick_env(dir), dir.path());
  ASSERT_TRUE(q.wait_for_text("Press Enter when the radio is ready")) << q.dump();
  q.send(e2e::keys::CtrlC);
  ASSERT_TRUE(q.wait_for_text("stopped: nothing was sent")) << q.dump();
  EXPECT_EQ(q.exit_status(), 1);
  EXPECT_EQ(q.restore_problems(), "");
}

// The terminal k52 runs in is refused as the radio's port, by the name
// /dev/tty or by its own: set raw before the prompt, it would take neither
// Enter nor Ctrl+C.
TEST(K52Terminal, ItsOwnTerminalIsRefusedAsThePort) {
  e2e::TempDir dir;
  const std::string file = e2e::write_data_file(dir, "radio.K52", e2e::default_data_file("DEFAULTV.K52"));
  // The first run names /dev/tty. In the second the shell puts in the terminal's own name, and in
  // the third that name comes through TQ58_COM2 and the port name COM2. After sh -c the next
  // argument is $0 and the one after it $1. With exec, k52 replaces the shell, so the exit status
  // read below is k52's.
  const std::vector<std::vector<std::string>> runs = {
      {K52, "upload", "--port", "/dev/tty", "-o", dir.file("out.K52")},
      {"/bin/sh", "-c", "exec \"$0\" download \"$1\" --port \"$(tty)\"", K52, file},
      {"/bin/sh", "-c", "TQ58_COM2=$(tty) exec \"$0\" upload --port COM2 -o out.K52", K52},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args.back());
    Pty p(args, quick_env(dir), dir.path());
    ASSERT_TRUE(p.wait_for_text("the terminal this program runs in, not a serial port")) << p.dump();
    EXPECT_EQ(p.exit_status(), 1);
    EXPECT_FALSE(p.contains("Press Enter"));
    EXPECT_EQ(p.restore_problems(), "");
  }
  // Two of the runs are uploads to this file; a refused port must not leave even an empty one
  // behind.
  EXPECT_FALSE(std::ifstream(dir.file("out.K52")).good());
}

// The manufacturer password is asked on the terminal without echo; Ctrl+C
// there stops and leaves the terminal as it was.
TEST(K52Terminal, ManufacturerPasswordIsAskedWithoutEchoAndCtrlCLeavesTheTerminalSane) {
  e2e::TempDir dir;
  const std::string file = e2e::write_data_file(dir, "v.K52", e2e::default_data_file("DEFAULTV.K52"));
  std::ofstream(dir.file("s.yaml")) << "hardware:\n  injection: Upper\n";
  {
    Pty p({K52, "apply", "s.yaml", "-b", file, "-o", "out.K52", "--manufacturer"}, quick_env(dir), dir.path());
    // The password is sent only once the prompt is there. Typed earlier, it could be echoed by the
    // terminal before k52 turns the echo off.
    ASSERT_TRUE(p.wait_for_text("Manufacturer password:")) << p.dump();
    p.send("kr52");
    p.send(e2e::keys::Enter);
    EXPECT_EQ(p.exit_status(), 0) << p.dump();
    EXPECT_FALSE(p.wait_for_text("kr52", 200)) << p.dump();  // never echoed
    EXPECT_EQ(p.restore_problems(), "");
  }
  {
    Pty p({K52, "apply", "s.yaml", "-b", file, "-o", "out2.K52", "--manufacturer"}, quick_env(dir), dir.path());
    ASSERT_TRUE(p.wait_for_text("Manufacturer password:")) << p.dump();
    // Ctrl+C comes in the middle of an entry, with two characters typed and no Enter, while the
    // echo is still off.
    p.send("KR");
    p.send(e2e::keys::CtrlC);
    ASSERT_TRUE(p.wait_for_text("stopped: nothing was changed")) << p.dump();
    EXPECT_EQ(p.exit_status(), 1);
    EXPECT_EQ(p.restore_problems(), "");
  }
}

}  // namespace
