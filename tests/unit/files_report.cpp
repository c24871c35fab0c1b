// The printout's report: its lines for crafted parameter objects, compared
// line by line with the text the dealer's printer gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "channels/channel1.h"
#include "files/prnt.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "shell/reset.h"
#include "signalling/signal.h"
#include "state/globals.h"

namespace {

// Splits at line feeds and drops them. A text that ends in a line feed gives no empty last line,
// so a comparison made through this cannot tell whether the last line was ended. Carriage returns
// and form feeds stay in the line they stand in.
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
  // The loop runs to the end of the longer list, so a report that is cut short or has lines too
  // many fails at those lines, with a placeholder for the side that has none.
  for (std::size_t i = 0; i < want.size() || i < g.size(); ++i) {
    EXPECT_EQ(i < g.size() ? g[i] : "<missing>", i < want.size() ? want[i] : "<extra>") << "line " << i + 1;
  }
}

// The printing functions take most of their input from global objects, which the tests change
// freely. Setting them all up again before a test keeps one test's values out of the next.
class Report : public ::testing::Test {
 protected:
  void SetUp() override { start_case(); }
  // The objects of a sample radio: what every test starts from, and what a
  // test of a table of cases starts each case from.
  void start_case() {
    // The reset goes first, so that the values set below stand whatever it leaves in these
    // objects.
    reset_program_state();
    std::strcpy(curr_file, "Radio01.K52");
    std::strcpy(mkt.serial, "123456");
    // Band, injection and spacing are choices from lists and print as words, while the crystal and
    // the first IF are figures in MHz and print as numbers.
    hardware.band = 0;
    hardware.ref_xtal = 12.8;
    hardware.first_if = 17.7;
    hardware.injection = 0;
    hardware.spacing = 0;
    // The sense of these flags differs: 0 prints as "Yes" for the encryption device and the
    // EEPROM, and 1 as "No " for the CTCSS device, but 1 is "On " for the encryption function. The
    // device has to be 0 here for the function's line to be printed at all.
    option.encryption_device = 0;
    option.encryption_func = 1;
    option.extend_eeprom = 0;
    option.ctcss_device = 1;
    option.subcpu = 1;
    // The timers hold list positions, not times: a tx_timer of 0 prints as 0.5 mins, a
    // penalty_timer of 2 as 20 secs and a release_timer of 3 as 5 secs.
    misc.tx_timer = 0;
    misc.penalty_timer = 2;
    misc.release_timer = 3;
    misc.apo_time = 0;
    misc.rx_save = 3;
    misc.power_on = 2;
    // Positions again: 4 prints as 1500 msec, and the two resume times, 0 and 15, as 0.25 and 60
    // secs.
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
    // The four keys hold different functions, so a line printed from the wrong key's field would
    // show.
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
  // Blanks at the end of a line count: words are padded to the width of their list, as "On " is to
  // that of "Off". With apo_time 0 there is no line for the automatic switch-off after the receive
  // save mode.
  expect_lines(params(), {
                             "        ************************************************",
                             "        *****   Tamrel  KR52 Portable Transceiver  *****",
                             "        ************************************************",
                             "",
                             "                                                   File Name: Radio01.K52 ",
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
  // Printed as it is, its case included.
  EXPECT_STREQ(curr_file, "Radio01.K52");
}

// Lines that come and go with their values, and values outside their lists.
TEST_F(Report, OptionalLinesAndOddValues) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing and change only global
    // objects.
    void (*set)();
    // Searched for as a part of the whole text, so it may leave out the start or the end of its
    // line.
    const char* present;  // a line the report holds
    const char* absent;   // text the report must not hold ("" for none)
  };
  // A value outside its list prints as a question mark and the number, so key_b 11 gives "?11". In
  // the last file name the escape byte and the four control bytes after "[2J" turn into one
  // question mark each, and the printable characters stay.
  const Case cases[] = {
      {"minutes of the TX time-out", [] { misc.tx_timer = 15; }, "     Tx Timeout Timer:     15  mins", "0.5 mins"},
      {"auto power-off", [] { misc.apo_time = 2; }, "     Auto switch off after 1 Hr   ", ""},
      {"auto power-off 0", [] { misc.apo_time = 0; }, "     Receive Save Mode:", "Auto switch off"},
      {"no encryption device", [] { option.encryption_device = 1; }, "     Encryption Device:    No ",
       "Encryption Function"},
      {"a key outside its list", [] { front.key_b = 11; }, "     [B] Key:              ?11", ""},
      {"a penalty outside its list", [] { misc.penalty_timer = 7; }, "     TOT Penalty Timer:    ?7  secs", ""},
      {"a long file name", [] { std::strcpy(curr_file, "/Home/Dealer/CUSTOMER-A.K52"); },
       "File Name: /Home/Dealer/CUSTOMER-A.K52", ""},
      // A name is anyone's choice: its control bytes never reach the printer
      // (or a terminal the report is shown on) raw.
      {"control bytes in the file name", [] { std::strcpy(curr_file, "a;B\x1b[2J\n\r\x07\x7f.K52"); },
       "File Name: a;B?[2J????.K52", "\x1b"},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole table, so each row needs its own fresh start. Otherwise the
    // row that sets encryption_device to 1 would hide the encryption function's line from the rows
    // after it.
    start_case();
    c.set();
    const std::string text = params();
    EXPECT_NE(text.find(c.present), std::string::npos) << c.what << "\n" << text;
    // An empty text is found in any string, so a row without an absent text has to skip this
    // check.
    if (*c.absent) {
      EXPECT_EQ(text.find(c.absent), std::string::npos) << c.what;
    }
  }
}

TEST_F(Report, PrinterGetsCrLfLineEndsAndFormFeeds) {
  // A carriage return goes in before each line feed, a form feed passes unchanged, and a last line
  // without an end gets none.
  EXPECT_EQ(printer_bytes("a\n\f\n\nb"),
            "a\r\n\f\r\n\r\n"
            "b");
  // The same rule on the whole report: the loop goes from one line feed to the next and looks at
  // the byte before it.
  const std::string bytes = printer_bytes(report_text());
  for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
    ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at " << i;
  // Three pages after the parameters: channels, signalling, and the last
  // form feed that ejects the sheet.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 3);
  // A page starts with the form feed and two line ends, then its heading. The report closes with
  // the same four line-end bytes after its last form feed.
  EXPECT_NE(bytes.find("\f\r\n\r\n                     **********   CHANNEL DATA   **********\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\f\r\n\r\n");
}

// The column titles read downwards. The two forms differ only in the last column, which spells PAG
// here and 2TN in the two-tone form.
const char* const PAGE_HEADING[] = {
    "                                  Power                   Power     T      A P  ",
    "       FREQUENCY                  Save  SUB AUDIO           H     S O Lock N A  ",
    "Ch# Receive   Transmit      Tag   RX TX Type   Dec   Enc  X L LO  C T Out  I G  ",
};
const char* const TWO_TONE_HEADING[] = {
    "                                  Power                   Power     T      A 2  ",
    "       FREQUENCY                  Save  SUB AUDIO           H     S O Lock N T  ",
    "Ch# Receive   Transmit      Tag   RX TX Type   Dec   Enc  X L LO  C T Out  I N  ",
};
const char* const RULE = "-------------------------------------------------------------------------------";

// Groups 1 and 3 hold channels, group 2 none: channel 2 is disabled and
// channel 4 has no frequency, so the rows run 1, 3, 5.
TEST_F(Report, ChannelGroupsWithTheirNumberingGaps) {
  // The channel of the record example: VHF, 5 kHz grid, IF 17.7 MHz below.
  const unsigned char rec[CHANNEL_RECORD] = {0x04, 0x9A, 0x00, 0x00, 0x31, 0x1A, 0x00, 0x00,
                                             0x19, 0x24, 0x0C, 0x0C, 0xA4, 0x64, 0x78, 0x72};
  channels = Channels();
  // With every channel off, rows can come only from the channels switched on below.
  for (Channel& ch : channels.chan) ch.enabled = 0;
  Channel& first = channels.chan[0];
  first.extract(rec);
  // Set after extract(), so that the decoded record does not decide it, and before the copies
  // below, which take it over.
  first.enabled = 1;
  channels.chan[1] = first;  // disabled
  channels.chan[1].enabled = 0;
  Channel& rx_only = channels.chan[2];
  rx_only = first;
  // The transmit frequency stays in the record, but an inhibited channel prints dashes in its
  // place.
  rx_only.tx_inhibit = 1;
  std::strcpy(rx_only.tag, "RX ONLY ");
  Channel& no_freq = channels.chan[3];
  no_freq = first;
  // Still enabled: the frequencies of zero alone keep it out of the list.
  no_freq.rx_freq = no_freq.tx_freq = 0;
  Channel& dcs = channels.chan[4];
  dcs = first;
  dcs.rx_freq = 147.0;
  dcs.tx_freq = -151.125;  // the sign plays no part in the test for a row
  dcs.tone_type = 2;
  // Positions in the code list, not the codes themselves: 1 prints as 023 and 104 as 754.
  dcs.dcs_dec = 1;
  dcs.dcs_enc = 104;
  // From here on each field differs from the first channel's, so the last row shows the other form
  // of each column: "L" for "H", "L1" for "L2", "BTLO" for the dashes.
  dcs.ps_rx = 1;
  dcs.x_flag = 0;
  dcs.power_low = 1;
  dcs.low_level = 2;
  dcs.scan_list = 3;
  dcs.tot = 0;
  dcs.lockout = 2;
  dcs.ani = 1;
  dcs.sig_code = 7;
  std::strcpy(dcs.tag, "[A:B]");
  // Groups take their channels one after another: group 1 has 1 to 3, group 2 none, and group 3
  // goes on with 4 and 5. A group with a count of 0 prints no heading either. The groups not
  // listed here get 0.
  const signed char counts[GROUPS] = {3, 0, 2};
  const int flags[GROUPS] = {1, 0, 2};
  for (int g = 0; g < GROUPS; ++g) {
    channels.group_count[g] = counts[g];
    channels.group_flag[g] = flags[g];
  }
  // The rows are the same in both forms; only the heading changes with subcpu.
  for (int subcpu : {0, 1}) {
    option.subcpu = static_cast<std::int16_t>(subcpu);
    const char* const* h = subcpu == 1 ? TWO_TONE_HEADING : PAGE_HEADING;
    std::string out;
    print_channels(out);
    expect_lines(out, {
                          "GROUP 1:  PRI Enabled   ",
                          "",
                          h[0],
                          h[1],
                          h[2],
                          RULE,
                          "",
                          "  1 146.52000 146.52000  CH-001    - -  CTCSS 100.0 100.0 X H L2  - X ---- - - ",
                          "  3 146.52000 ---------   RX ONLY   - -  CTCSS 100.0 100.0 X H L2  - X ---- - - ",
                          "",
                          "",
                          "GROUP 3:  ZEK Group   ",
                          "",
                          h[0],
                          h[1],
                          h[2],
                          RULE,
                          "",
                          "  5 147.00000 -151.12500  [A:B]     X -  DCS     023   754 - L L1  B - BTLO X 7 ",
                          "",
                          "",
                      });
  }
}

// Counts from an image written elsewhere may describe more channels than
// the table holds: the rows end with its last record.
TEST_F(Report, GroupCountsBeyondTheTableEndWithItsLastRecord) {
  channels = Channels();
  for (Channel& ch : channels.chan) ch.enabled = 1;
  // Group 1 takes channels 1 to 100 and group 2 starts at 101, so the table runs out after channel
  // 103, inside the second group.
  for (signed char& count : channels.group_count) count = 100;
  std::string out;
  print_channels(out);
  const std::vector<std::string> got = lines(out);
  int rows = 0;
  std::string last;
  // A row is known by the blank after its three-column number and by a receive frequency that
  // starts with 134, as a newly made channel has. The size test comes first, because substr(4)
  // throws on a shorter line.
  for (const std::string& l : got)
    if (l.size() > 4 && l[3] == ' ' && l.substr(4, 3) == "134") {
      ++rows;
      last = l.substr(0, 3);
    }
  EXPECT_EQ(rows, CHANNEL_RECORDS);
  EXPECT_EQ(last, "103");
  // A group with a count still gets its heading when no record is left for it.
  EXPECT_EQ(std::count(got.begin(), got.end(), "GROUP 9:  PRI Disabled   "), 1);
}

TEST_F(Report, SignallingInThePagingForm) {
  signal_params = SignalParams();
  option.subcpu = 0;
  std::strcpy(signal_params.ani_code, "1234-----------");
  std::strcpy(signal_params.dtmf_codes[0], "*#AD0123456789#");
  // In the paging form an entry is text, hence the cast. The two-tone form reads the same bytes as
  // a group and two tone numbers. The first and the last entry are filled, so a list that starts
  // or stops one off shows.
  std::strcpy(reinterpret_cast<char*>(signal_params.page_codes[0]), "123");
  std::strcpy(reinterpret_cast<char*>(signal_params.page_codes[9]), "0*#");
  // Mostly list positions once more: an ani_delay_time of 3 prints as 500 msec, a dtmf_delay_time
  // of 1 as 750 msec and a call_times of 3 as 5 times.
  signal_params.ani_transmit = 1;
  signal_params.ani_delay_time = 3;
  signal_params.ani_speed_time = 0;
  signal_params.dtmf_speed_time = 1;
  signal_params.answer_back = 1;
  signal_params.dtmf_delay_time = 1;
  signal_params.call_times = 3;
  signal_params.ad_keys = 1;
  std::string out;
  // Each function adds to the end of the string, so the order of the calls is the order of the
  // sections.
  print_ani(out, signal_params);
  print_dtmf(out, signal_params);
  print_page(out, signal_params);
  std::vector<std::string> want = {
      "",
      "",
      "     ANI Parameters",
      "",
      "        ANI Transmit:     PTT Released",
      "        ANI Delay:        500 msec",
      "        ANI Speed:        25 msec",
      "",
      "        ANI Code:         1234-----------",
      "",
      "",
      "",
      "",
      "     DTMF Parameters",
      "",
      "        DTMF Speed:       100 msec",
      "        Answer Back:      On ",
      "        DTMF Delay:       750 msec",
      "        Call times:       5 times",
      "        DTMF A to D INH:  Enabled",
      "",
      "        DTMF Code  1:     *#AD0123456789#",
  };
  // Codes that were not set show as dashes over their full length. The number takes two columns,
  // so 10 has one blank less before it.
  for (int n = 2; n <= 10; ++n)
    want.push_back((n < 10 ? "        DTMF Code  " : "        DTMF Code ") + std::to_string(n) +
                   ":     ---------------");
  for (const char* l : {"", "", "", "", "     PAGE Codes", "", "        Page Code  1:     123"}) want.push_back(l);
  for (int n = 2; n <= 9; ++n) want.push_back("        Page Code  " + std::to_string(n) + ":     ---");
  for (const char* l : {"        Page Code 10:     0*#", "", ""}) want.push_back(l);
  expect_lines(out, want);
}

// The two-tone form: codes as the two-tone table shows them, odd entries
// from an image written elsewhere included.
TEST_F(Report, TwoToneCodesInBothFormats) {
  option.subcpu = 1;
  signal_params = SignalParams();
  // An entry is a group and two tone positions counted from 0. {1, 3, 7} prints 389.0 and 483.5,
  // and in PLECTRON 55 is the last tone, so 56 shows as "?56". The three entries not given are all
  // zero, and group 0 prints as dashes.
  const unsigned char entries[PAGE_CODES][3] = {
      {1, 3, 7},     // MOTOROLA  1
      {0, 5, 5},     // no group
      {14, 0, 9},    // REACH GRP A
      {19, 5, 200},  // user-defined tones in the Standard format
      {6, 11, 12},   // MOTOROLA  6: its table ends at 11
      {25, 1, 2},    // a group byte left over from the paging form
      {13, 55, 56},  // PLECTRON: 56 tones
  };
  // Copied by length: an entry may hold a zero byte, as {14, 0, 9} does, and a string copy would
  // stop there.
  for (int i = 0; i < PAGE_CODES; ++i) std::memcpy(signal_params.page_codes[i], entries[i], 3);
  std::string out;
  print_page(out, signal_params);
  expect_lines(out, {
                        "",
                        "",
                        "     2 TONE Codes",
                        "",
                        "         1:  MOTOROLA  1    389.0    483.5 ",
                        "         2:  -----------   ------   ------ ",
                        "         3:  REACH GRP A   2704.0   1980.0 ",
                        "         4:     USER       005      200    ",
                        "         5:  MOTOROLA  6    979.9      ?12 ",
                        "         6:  -----------   ------   ------ ",
                        "         7:  PLECTRON      3062.0      ?56 ",
                        "         8:  -----------   ------   ------ ",
                        "         9:  -----------   ------   ------ ",
                        "        10:  -----------   ------   ------ ",
                        "",
                        "",
                    });
  // In this format a tone group is not looked up: {1, 3, 7} shows as user tones 003 and 007
  // instead of MOTOROLA frequencies. Group 0 still means no code.
  signal_params.tone_format = 1;
  // print_page adds to what is there, so the first listing has to go before the second.
  out.clear();
  print_page(out, signal_params);
  const std::vector<std::string> got = lines(out);
  // Stops the test before a short list is indexed. Two empty lines, the title and another empty
  // line come first, so code n is at got[n + 3].
  ASSERT_GE(got.size(), 11u);
  EXPECT_EQ(got[4], "         1:      USER       003      007 ");
  EXPECT_EQ(got[5], "         2:  -----------   ------   ------ ");
  EXPECT_EQ(got[7], "         4:      USER       005      200 ");
}

}  // namespace
