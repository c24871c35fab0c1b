// The printout's report: its lines for crafted parameter objects, compared
// line by line with the text the dealer's printer gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "files/prnt.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "state/globals.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Compares line by line so that a failure names the line.
void expect_lines(const std::string& got, const std::vector<std::string>& want) {
  const std::vector<std::string> g = lines(got);
  for (std::size_t i = 0; i < want.size() || i < g.size(); ++i) {
    EXPECT_EQ(i < g.size() ? g[i] : "<missing>", i < want.size() ? want[i] : "<extra>") << "line " << i + 1;
  }
}

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    std::strcpy(curr_file, "Radio01.K52");
    std::strcpy(mkt.serial, "123456");
    hardware.band = 0;
    hardware.ref_xtal = 12.8;
    hardware.first_if = 17.7;
    hardware.injection = 0;
    hardware.spacing = 0;
    option.encryption_device = 0;
    option.encryption_func = 1;
    option.extend_eeprom = 0;
    option.ctcss_device = 1;
    option.subcpu = 1;
    misc.tx_timer = 0;
    misc.penalty_timer = 2;
    misc.release_timer = 3;
    misc.apo_time = 0;
    misc.rx_save = 3;
    misc.power_on = 2;
    scan.dw_timer = 4;
    scan.resume_time1 = 0;
    scan.resume_time2 = 15;
    scan.talk_back = 1;
    scan.revert_channel = 3;
    front.set_mode = 0;
    front.ptt_lock = 1;
    front.dial_lock = 0;
    front.key_lock = 1;
    front.monitor_key = 1;
    front.select_knob = 1;
    front.key_a = 2;
    front.key_b = 3;
    front.key_c = 9;
    front.key_d = 10;
  }
  std::string params() {
    std::string out;
    print_params(out);
    return out;
  }
};

TEST_F(Report, ParameterSectionsLineByLine) {
  expect_lines(params(), {
      "        ************************************************",
      "        *****   Tamrel  KR52 Portable Transceiver  *****",
      "        ************************************************",
      "",
      "                                                   File Name: radio01.k52 ",
      "",
      "",
      "Serial No:  123456",
      "",
      "Hardware Environments",
      "",
      "     Band:                 VHF",
      "     Ref Xtal:             12.80MHz",
      "     First IF:             17.7MHz",
      "     Local Offset:         Lower",
      "     Channel Spacing:      5,6.25kHz  ",
      "",
      "     Encryption Device:    Yes",
      "     Encryption Function:  On ",
      "     Extend EEPROM:        Yes",
      "     CTCSS Device:         No ",
      "     Sub CPU:              2Tone   ",
      "",
      "",
      "Power Saving Parameters",
      "",
      "     Tx Timeout Timer:     0.5 mins",
      "     TOT Penalty Timer:    20  secs",
      "     PTT Release Timer:    5   secs",
      "     Receive Save Mode:    1:3",
      "",
      "",
      "Scan Parameters",
      "",
      "     Dual Watch Time:      1500 msec",
      "     Scan Resume Time 1:   0.25 secs",
      "     Scan Resume Time 2:   60   secs",
      "     Talk Back:            Enabled",
      "     Revert Channel:       Last Busy Channel",
      "",
      "",
      "Key Definition",
      "",
      "     Set Mode:             Disabled",
      "     PTT Lock:             On ",
      "     Dial Lock:            Off",
      "     Key Lock:             On ",
      "     Monitor Key:          Enabled",
      "     Select Knob:          Group Up    ",
      "     [A] Key:              Scan        ",
      "     [B] Key:              Dual Watch  ",
      "     [C] Key:              Encryption  ",
      "     [D] Key:              Speed Dial  ",
      "",
      "",
      "     Switch on condition:  PRI Ch ",
  });
  // Printed in lower case, kept as it was.
  EXPECT_STREQ(curr_file, "Radio01.K52");
}

// Lines that come and go with their values, and values outside their lists.
TEST_F(Report, OptionalLinesAndOddValues) {
  struct Case {
    const char* what;
    void (*set)();
    const char* present;  // a line the report holds
    const char* absent;   // text the report must not hold ("" for none)
  };
  const Case cases[] = {
      {"minutes of the TX time-out", [] { misc.tx_timer = 15; }, "     Tx Timeout Timer:     15  mins", "0.5 mins"},
      {"auto power-off", [] { misc.apo_time = 2; }, "     Auto switch off after 1 Hr   ", ""},
      {"auto power-off 0", [] { misc.apo_time = 0; }, "     Receive Save Mode:", "Auto switch off"},
      {"no encryption device", [] { option.encryption_device = 1; }, "     Encryption Device:    No ",
       "Encryption Function"},
      {"a key outside its list", [] { front.key_b = 11; }, "     [B] Key:              ?11", ""},
      {"a penalty outside its list", [] { misc.penalty_timer = 7; }, "     TOT Penalty Timer:    ?7  secs", ""},
      {"a long file name", [] { std::strcpy(curr_file, "/Home/Dealer/CUSTOMER-A.K52"); },
       "File Name: /home/dealer/customer-a.k52", ""},
  };
  for (const Case& c : cases) {
    SetUp();
    c.set();
    const std::string text = params();
    EXPECT_NE(text.find(c.present), std::string::npos) << c.what << "\n" << text;
    if (*c.absent) {
      EXPECT_EQ(text.find(c.absent), std::string::npos) << c.what;
    }
  }
}

TEST_F(Report, PrinterGetsCrLfLineEndsAndFormFeeds) {
  EXPECT_EQ(printer_bytes("a\n\f\n\nb"), "a\r\n\f\r\n\r\n" "b");
  const std::string bytes = printer_bytes(report_text());
  for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
    ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at " << i;
  // Three pages after the parameters: channels, signalling, and the last
  // form feed that ejects the sheet.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 3);
  EXPECT_NE(bytes.find("\f\r\n\r\n                     **********   CHANNEL DATA   **********\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\f\r\n\r\n");
}

}  // namespace
