// Files, Printout in the built program: the report reaches a file and a
// command the lpt1 setting names, byte for byte the same, a printer
// command that fails asks Retry or Cancel, and what a command leaves
// running ends with the printout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "tq58_env.h"

using e2e::Pty;
namespace keys = e2e::keys;

namespace {

void write_script(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
}

std::vector<std::string> env_with(const e2e::TempDir& dir, const std::string& lpt1) {
  std::vector<std::string> env = e2e::clean_env(dir);
  env.push_back("TQ58_LPT1=" + lpt1);
  return env;
}

// Files -> Print, answered OK.
void start_printout(Pty& p) {
  p.send(e2e::alt('f'));
  ASSERT_TRUE(p.wait_for_text("Open File")) << p.dump();
  p.send("p");
  ASSERT_TRUE(p.wait_for_text("Set up printer")) << p.dump();
  p.send(keys::Enter);
}

// Prints once with lpt1 as given and quits; what `out` then holds.
std::string print_to(const e2e::TempDir& dir, const std::string& lpt1, const std::string& out) {
  Pty p({TQ58_BINARY, "Radio.K52"}, env_with(dir, lpt1), dir.path());
  EXPECT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  start_printout(p);
  EXPECT_TRUE(p.wait_until([&] { return !p.contains("Set up printer") && !p.contains("Printing ..."); })) << p.dump();
  // The command may still be writing its file when the notice goes.
  std::string got;
  p.wait_until([&] { return !(got = e2e::read_text(out)).empty() && got.ends_with("\f\r\n\r\n"); });
  EXPECT_TRUE(p.contains("Clock Index")) << "back on the main screen\n" << p.dump();
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(5000), 0);
  EXPECT_EQ(p.restore_problems(), "");
  return e2e::read_text(out);
}

// The VHF default file (5 kHz and 6.25 kHz steps, IF 17.7 MHz below) with
// groups 1 ("PRI") and 3 ("ZEK") of 3 and 2 channels: channel 1 a CTCSS
// channel, 2 and 4 disabled, 3 receive-only, 5 a DCS channel.
void write_radio_file(const e2e::TempDir& dir) {
  std::string f = e2e::read_text(std::string(TQ58_BINARY_DIR) + "/share/tq58/DEFAULTV.K52");
  ASSERT_EQ(f.size(), 2056u);
  const unsigned char ctcss[16] = {0x04, 0x9A, 0x00, 0x00, 0x31, 0x1A, 0x00, 0x00,
                                   0x19, 0x24, 0x0C, 0x0C, 0xA4, 0x64, 0x78, 0x72};
  for (int n = 1; n <= 5; ++n) f.replace(210 + 16 * (n - 1), 16, reinterpret_cast<const char*>(ctcss), 16);
  f[210 + 16 * 2] |= 0x08;            // 3: transmit inhibited
  char* dcs = &f[210 + 16 * 4];       // 5: DCS 023 / 754, ...
  dcs[0] = 0x02;                      // ... BTLO, no time-out timer
  dcs[1] = 0x6F;                      // ... low power L1, no X flag
  dcs[2] = static_cast<char>(0x96);   // ... ANI, code 7
  dcs[10] = static_cast<char>(0x80);  // ... power save on receive
  dcs[11] = 0x67;
  f[46] = 0x57;                     // disabled: 2, 4, 6-8 (9-40 stay so)
  f[94] = static_cast<char>(0x80);  // group 1 PRI
  f[106] = 0x20;                    // group 3 ZEK
  const char counts[9] = {3, 0, 2, 0, 0, 0, 0, 0, 0};
  f.replace(96, 9, counts, 9);
  std::ofstream(dir.file("Radio.K52"), std::ios::binary) << f;
}

// The report of that file up to the channel page.
const char* const REPORT_PARAMS =
    "        ************************************************\r\n"
    "        *****   Tamrel  KR52 Portable Transceiver  *****\r\n"
    "        ************************************************\r\n"
    "\r\n"
    "                                                   File Name: Radio.K52   \r\n"
    "\r\n\r\n"
    "Serial No:  100000\r\n\r\n"
    "Hardware Environments\r\n\r\n"
    "     Band:                 VHF\r\n"
    "     Ref Xtal:             17.25MHz\r\n"
    "     First IF:             17.7MHz\r\n"
    "     Local Offset:         Lower\r\n"
    "     Channel Spacing:      5,6.25kHz  \r\n\r\n"
    "     Encryption Device:    No \r\n"
    "     Extend EEPROM:        No \r\n"
    "     CTCSS Device:         No \r\n"
    "     Sub CPU:              No      \r\n\r\n\r\n"
    "Power Saving Parameters\r\n\r\n"
    "     Tx Timeout Timer:     1   mins\r\n"
    "     TOT Penalty Timer:    0   secs\r\n"
    "     PTT Release Timer:    2   secs\r\n"
    "     Receive Save Mode:    ABS\r\n\r\n\r\n"
    "Scan Parameters\r\n\r\n"
    "     Dual Watch Time:      1500 msec\r\n"
    "     Scan Resume Time 1:   2    secs\r\n"
    "     Scan Resume Time 2:   5    secs\r\n"
    "     Talk Back:            Disabled\r\n"
    "     Revert Channel:       Scan Release     \r\n\r\n\r\n"
    "Key Definition\r\n\r\n"
    "     Set Mode:             Enabled\r\n"
    "     PTT Lock:             Off\r\n"
    "     Dial Lock:            Off\r\n"
    "     Key Lock:             On \r\n"
    "     Monitor Key:          Enabled\r\n"
    "     Select Knob:          None        \r\n"
    "     [A] Key:              None        \r\n"
    "     [B] Key:              None        \r\n"
    "     [C] Key:              None        \r\n"
    "     [D] Key:              None        \r\n\r\n\r\n"
    "     Switch on condition:  Backup \r\n"
    "\f\r\n\r\n"
    "                     **********   CHANNEL DATA   **********\r\n\r\n";

#define HEADING                                                                          \
  "                                  Power                   Power     T      A P  \r\n" \
  "       FREQUENCY                  Save  SUB AUDIO           H     S O Lock N A  \r\n" \
  "Ch# Receive   Transmit      Tag   RX TX Type   Dec   Enc  X L LO  C T Out  I G  \r\n" \
  "-------------------------------------------------------------------------------\r\n\r\n"

const char* const REPORT_CHANNELS =
    "GROUP 1:  PRI Enabled   \r\n\r\n" HEADING
    "  1 146.52000 146.52000  CH-001    - -  CTCSS 100.0 100.0 X H L2  - X ---- - - \r\n"
    "  3 146.52000 ---------   CH-001    - -  CTCSS 100.0 100.0 X H L2  - X ---- - - \r\n"
    "\r\n\r\n"
    "GROUP 3:  ZEK Group   \r\n\r\n" HEADING
    "  5 146.52000 146.52000  CH-001    X -  DCS     023   754 - L L1  - - BTLO X 7 \r\n"
    "\r\n\r\n";

// The signalling pages of that file (the defaults), the end of its report.
const char* const DEFAULT_SIGNALLING =
    "\f\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "     ANI Parameters\r\n"
    "\r\n"
    "        ANI Transmit:     PTT Pressed \r\n"
    "        ANI Delay:        100 msec\r\n"
    "        ANI Speed:        50 msec\r\n"
    "\r\n"
    "        ANI Code:         ---------------\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "     DTMF Parameters\r\n"
    "\r\n"
    "        DTMF Speed:       50 msec\r\n"
    "        Answer Back:      Off\r\n"
    "        DTMF Delay:       450 msec \r\n"
    "        Call times:       3 times\r\n"
    "        DTMF A to D INH:  Disabled\r\n"
    "\r\n"
    "        DTMF Code  1:     ---------------\r\n"
    "        DTMF Code  2:     ---------------\r\n"
    "        DTMF Code  3:     ---------------\r\n"
    "        DTMF Code  4:     ---------------\r\n"
    "        DTMF Code  5:     ---------------\r\n"
    "        DTMF Code  6:     ---------------\r\n"
    "        DTMF Code  7:     ---------------\r\n"
    "        DTMF Code  8:     ---------------\r\n"
    "        DTMF Code  9:     ---------------\r\n"
    "        DTMF Code 10:     ---------------\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "     PAGE Codes\r\n"
    "\r\n"
    "        Page Code  1:     ---\r\n"
    "        Page Code  2:     ---\r\n"
    "        Page Code  3:     ---\r\n"
    "        Page Code  4:     ---\r\n"
    "        Page Code  5:     ---\r\n"
    "        Page Code  6:     ---\r\n"
    "        Page Code  7:     ---\r\n"
    "        Page Code  8:     ---\r\n"
    "        Page Code  9:     ---\r\n"
    "        Page Code 10:     ---\r\n"
    "\r\n"
    "\r\n"
    "\f\r\n"
    "\r\n";

TEST(PrintoutE2E, TheReportReachesAFileAndACommandAlike) {
  e2e::TempDir dir;
  write_radio_file(dir);
  const std::string to_file = print_to(dir, dir.file("lpt1.prn"), dir.file("lpt1.prn"));
  EXPECT_EQ(to_file, std::string(REPORT_PARAMS) + REPORT_CHANNELS + DEFAULT_SIGNALLING);

  const std::string to_command = print_to(dir, "|tee " + dir.file("tee.prn"), dir.file("tee.prn"));
  EXPECT_EQ(to_command, to_file);

  // A file printer keeps what was printed before.
  const std::string twice = print_to(dir, dir.file("lpt1.prn"), dir.file("lpt1.prn"));
  EXPECT_EQ(twice, to_file + to_file);
}

// A file in a directory, names in mixed case, as on any disk here: the
// header shows the file's own name and the report the name as given, their
// case kept, so the report names a file that exists.
TEST(PrintoutE2E, TheFileNameKeepsItsCaseInTheHeaderAndTheReport) {
  e2e::TempDir dir;
  write_radio_file(dir);
  ASSERT_EQ(::mkdir(dir.file("Radios").c_str(), 0755), 0);
  ASSERT_EQ(::rename(dir.file("Radio.K52").c_str(), dir.file("Radios/Unit7.K52").c_str()), 0);
  const std::string out = dir.file("lpt1.prn");
  Pty p({TQ58_BINARY, "Radios/Unit7.K52"}, env_with(dir, out), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  EXPECT_EQ(p.text(5, 55, 25), "File       Unit7.K52     ") << p.dump();
  start_printout(p);
  std::string got;
  ASSERT_TRUE(p.wait_until([&] { return (got = e2e::read_text(out)).ends_with("\f\r\n\r\n"); })) << got;
  EXPECT_NE(got.find("File Name: Radios/Unit7.K52\r\n"), std::string::npos) << got.substr(0, 400);
  EXPECT_EQ(p.text(5, 55, 25), "File       Unit7.K52     ") << "printing changes no name\n" << p.dump();
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(5000), 0);
}

TEST(PrintoutE2E, AFailingPrinterCommandAsksRetryOrCancel) {
  e2e::TempDir dir;
  const std::string script = dir.file("printer.sh");
  const std::string out = dir.file("out.prn");
  write_radio_file(dir);
  Pty p({TQ58_BINARY, "Radio.K52"}, env_with(dir, "|" + script), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();

  // No such command yet: the printer is not ready.
  start_printout(p);
  ASSERT_TRUE(p.wait_for_text("Retry or Cancel")) << p.dump();
  EXPECT_TRUE(p.contains("Not ready")) << p.dump();
  // The cause goes; Retry prints the whole report.
  write_script(script, "exec cat > '" + out + "'");
  p.send("r");
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Retry or Cancel") && !p.contains("Printing ..."); })) << p.dump();
  std::string got;
  ASSERT_TRUE(p.wait_until([&] { return (got = e2e::read_text(out)).ends_with("\f\r\n\r\n"); })) << got;
  EXPECT_EQ(got, std::string(REPORT_PARAMS) + REPORT_CHANNELS + DEFAULT_SIGNALLING);

  // A command that fails: Cancel ends the printout with nothing more shown.
  write_script(script, "cat > /dev/null; exit 3");
  start_printout(p);
  ASSERT_TRUE(p.wait_for_text("Retry or Cancel", 10000)) << p.dump();
  p.send("c");
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Retry or Cancel") && !p.contains("Printing ..."); })) << p.dump();
  p.wait_quiet();
  EXPECT_TRUE(p.contains("Clock Index")) << p.dump();
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(5000), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

// A command that hangs is ended a few seconds after it got the report, and
// one that stops reading does not end the program.
TEST(PrintoutE2E, AHangingOrDeafCommandLeavesTheProgramRunning) {
  e2e::TempDir dir;
  const std::string script = dir.file("printer.sh");
  write_script(script, "exec sleep 30");
  Pty p({TQ58_BINARY}, env_with(dir, "|" + script), dir.path());
  ASSERT_TRUE(p.wait_for_text("Clock Index")) << p.dump();
  p.wait_quiet();
  start_printout(p);
  ASSERT_TRUE(p.wait_for_text("Printing ... please wait")) << p.dump();
  ASSERT_TRUE(p.wait_for_text("Retry or Cancel", 9000)) << p.dump();
  EXPECT_TRUE(p.contains("Not ready")) << p.dump();
  p.send("c");
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Retry or Cancel"); })) << p.dump();

  // Its input closed at once: the report may still fit the pipe, else the
  // write fails; either way the program goes on.
  write_script(script, "exec <&-; sleep 0.2");
  start_printout(p);
  p.wait_until(
      [&] { return p.contains("Retry or Cancel") || (!p.contains("Set up printer") && !p.contains("Printing ...")); });
  if (p.contains("Retry or Cancel")) p.send("c");
  ASSERT_TRUE(p.wait_until([&] { return !p.contains("Printing ...") && !p.contains("Retry or Cancel"); })) << p.dump();
  p.send(keys::CtrlF1);
  EXPECT_EQ(p.exit_status(5000), 0);
  EXPECT_EQ(p.restore_problems(), "");
}

// A printer command that leaves a job running in the background: the job
// ends with the printout, and the report is printed all the same.
TEST(PrintoutE2E, AJobTheCommandLeftRunningEndsWithThePrintout) {
  e2e::TempDir dir;
  write_radio_file(dir);
  const std::string script = dir.file("printer.sh"), job = dir.file("job.pid"), out = dir.file("out.prn");
  write_script(script, "sleep 30 &\necho $! > '" + job + "'\nexec cat > '" + out + "'");
  const std::string got = print_to(dir, "|" + script, out);
  EXPECT_EQ(got, std::string(REPORT_PARAMS) + REPORT_CHANNELS + DEFAULT_SIGNALLING);
  const std::string pid = e2e::read_text(job);
  ASSERT_FALSE(pid.empty());
  // Gone, or ended and not yet reaped by the system.
  auto state = [&] {
    std::string stat = e2e::read_text("/proc/" + std::to_string(std::stol(pid)) + "/stat");
    const std::size_t paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() ? '-' : stat[paren + 2];
  };
  for (int i = 0; i < 200 && state() != '-' && state() != 'Z'; ++i) ::usleep(10000);
  const char st = state();
  EXPECT_TRUE(st == '-' || st == 'Z') << "the job still runs: " << st;
  if (st != '-' && st != 'Z') ::kill(std::stoi(pid), SIGKILL);
}

}  // namespace
