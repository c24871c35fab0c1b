// k52 show, apply, diff, check and dump on data files the tests make.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "files/data_io.h"
#include "files/datafile.h"
#include "files/prnt.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "k52_run.h"
#include "objects/objects.h"
#include "objects/rules.h"
#include "shell/reset.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "state/globals.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// It goes in as the whole standard input of k52, so it carries the newline that ends the line.
constexpr const char* PASSWORD = "KR52\n";  // the default manufacturer password

// The program's state at load. The channel table takes its size from the
// memory size when it is reset, so that goes first.
void fresh() {
  mem_size = 0;
  reset_program_state();
}

// Every setting away from its default (UHF, extended memory, two-tone...),
// packed as a save would.
void write_crafted(const Workdir& w, const std::string& name) {
  // The globals are shared by the whole test process, so start from the load state: two calls must
  // write equal bytes whatever ran before, and the diff test counts on that.
  fresh();
  hardware.band = 1;
  // The band and its defaults go first; the single settings after them then stand as given here.
  hardware.set_defaults(1);
  band_changed(1);
  hardware.spacing = 0;
  hardware.ref_xtal = 14.4;
  hardware.injection = 1;
  // Kept in steps of 5 msec: 13 shows as 65 msec.
  hardware.ps_off_time = 13;
  hardware.dcs_rx_polarity = 0;
  hardware.dcs_tx_polarity = 1;
  option = OptionParams{};  // by name: a new option member must not shift the others
  option.tag = option.lighting = option.beep = 0;
  option.scan_list = option.kora = option.lock = option.encryption_func = 1;
  option.encryption_device = 0;
  option.sq_threshold = 11;
  option.ctcss_device = option.extend_eeprom = 0;
  // Shows as KR-Trunk; the two-tone tests set 1 here instead.
  option.subcpu = 2;
  mem_size = 1;
  // The three counts add up to total_chans below: 30 + 40 + 32 = 102.
  const signed char counts[GROUPS] = {30, 40, 32};
  std::memcpy(channels.group_count, counts, sizeof counts);
  channels.group_flag[0] = 1;  // PRI
  channels.group_flag[1] = 2;  // ZEK, with the trunk board
  total_chans = 102;
  Channel& c = channels.chan[1];
  c.enabled = 1;
  c.rx_freq = 451.0125;
  // check_freq gets the address of the frequency and returns the step kept beside it. It is a
  // member of hardware, so band, spacing and reference have to be set before this point.
  c.rx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.rx_freq));
  c.tx_freq = 455.005;
  c.tx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.tx_freq));
  // The lambda works on a copy that already holds the frequencies and steps from above, so
  // assigning it back keeps them.
  c = [&] {
    Channel k = c;
    k.tx_inhibit = k.ps_rx = k.ps_tx = 1;
    k.tone_type = 2;
    k.dcs_dec = 5;
    k.dcs_enc = 9;
    k.x_flag = 0;
    k.power_low = 1;
    k.low_level = 2;
    k.rx_shift = k.tx_shift = 1;
    k.tot = 0;
    k.lockout = 2;
    k.ani = 1;
    k.kora = 3;
    k.sig_code = 10;
    k.scan_list = 3;
    // Punctuation on purpose: a tag with a colon and brackets has to survive the trip through
    // YAML, where show puts it in quotes.
    std::memcpy(k.tag, "AB-(1)/:", TAG_CHARS);
    return k;
  }();
  scan = ScanParams{};
  // An index into the eleven timer values from 500 to 3000 msecs in steps of 250: 500 + 9 * 250 =
  // 2750 msecs.
  scan.dw_timer = 9;
  scan.resume_time1 = 14;
  scan.resume_time2 = 12;
  scan.talk_back = 1;
  scan.revert_channel = 3;
  scan.user_scan_edit = 1;
  front = FrontParams{};
  front.set_mode = 0;
  front.ptt_lock = front.dial_lock = 1;
  front.key_lock = front.monitor_key = 0;
  front.select_knob = 3;
  front.key_a = 4;
  front.key_b = 5;
  front.key_c = 9;
  front.key_d = 10;
  // The split has no place in the image. It is handed to write_data_file on its own and fills the
  // 8 bytes after the 2048 of the image.
  misc.split = -7.5;
  misc.home_channel = 37;
  misc.dcs_complement = 1;
  // Zero is a value of its own here, not "off": it shows as 0.5 Mins.
  misc.tx_timer = 0;
  misc.penalty_timer = 3;
  misc.release_timer = 3;
  misc.apo_time = 3;
  misc.rx_save = 6;
  misc.power_on = 4;
  misc.ptt_delay = 1;
  misc.bell = 1;
  misc.lamp_mode = 1;
  misc.kora_beep = 0;
  misc.kora_tx_time = 1;
  mkt.market_app = 4660;
  std::strcpy(mkt.serial, "9D0*#1");
  SignalParams& sp = signal_params;
  sp.ani_transmit = 1;
  sp.ani_delay_time = 3;
  sp.ani_speed_time = 0;
  // Dashes fill the unused places of the code; show gives only 1234.
  std::strcpy(sp.ani_code, "1234-----------");
  sp.dtmf_speed_time = 1;
  sp.dtmf_delay_time = 1;
  sp.answer_back = 1;
  sp.call_times = 3;
  sp.ad_keys = 1;
  // Arrays count from 0 and the YAML keys from 1: index 9 here is dtmf_10, and page_codes[9] below
  // is page_10.
  std::strcpy(sp.dtmf_codes[9], "*#AD0123456789*");
  // Four bytes are three characters and the closing zero. With page_dec set for the same index the
  // code shows as "123 DEC".
  std::memcpy(sp.page_codes[0], "123", 4);
  sp.page_dec[0] = 1;
  std::memcpy(sp.page_codes[9], "#0*", 4);
  unsigned char image[IMAGE_SIZE] = {};
  for (int i = 0; i < 16; ++i) image[i] = static_cast<unsigned char>(0xC0 + i);  // bytes no object owns
  format(image);
  // An ASSERT leaves only this function, not the test that called it, and it needs a void return
  // type; that is why the name goes in and nothing comes back.
  ASSERT_EQ(write_data_file(w.path(name), image, misc.split), 0);
}

// The YAML without its first line, which names the file.
std::string body(const std::string& yaml) { return yaml.substr(yaml.find('\n') + 1); }

// Each file is its own base, so the bytes no setting shows come back too and the comparison can be
// of whole files. The size is 2048 bytes of image and 8 of split.
TEST(K52Show, ApplyingWhatShowPrintsGivesTheSameBytes) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.copy_default("defaultu.k52", "u.K52");
  write_crafted(w, "crafted.K52");
  for (const char* name : {"v.K52", "u.K52", "crafted.K52"}) {
    Result shown = w.k52({"show", name, "-o", "s.yaml"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    Result applied = w.k52({"apply", "s.yaml", "--base", name, "-o", "out.K52"});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(w.read("out.K52"), w.read(name)) << name;
    EXPECT_EQ(w.read("out.K52").size(), 2056u);
  }
}

TEST(K52Show, EverySettingCarriesOntoAnotherBase) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  write_crafted(w, "crafted.K52");
  const Result shown = w.k52({"show", "crafted.K52"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  // The texts check the wording as well as the values. Quotes stand where YAML would read
  // something other than text, as in "37" or "Off"; a value like 9D0*#1 goes bare.
  for (const char* text : {"band: UHF",
                           "ref_xtal: 14.40 MHz",
                           "spacing: 5,6.25kHz",
                           "ps_off_time: 65 msec",
                           "subcpu: KR-Trunk",
                           "dw_timer: 2750 msecs",
                           "resume_time2: 30 Secs",
                           "revert_channel: Last Busy Channel",
                           "key_d: Speed Dial",
                           "tx_timer: 0.5 Mins",
                           "split: -7.5 MHz",
                           "home_channel: \"37\"",
                           "serial: 9D0*#1",
                           "tag: \"Off\"",
                           "ani_code: \"1234\"",
                           "count: \"32\"",
                           "flag: ZEK",
                           "receive: \"451.01250\"",
                           "transmit: \"455.00500\"",
                           "tag: \"AB-(1)/:\"",
                           "decode: \"032\"",
                           "kora: TRX",
                           "code: \"10\"",
                           "lockout: BTLO",
                           "dtmf_10: \"*#AD0123456789*\"",
                           "page_1: 123 DEC",
                           "page_10: \"#0*\""})
    EXPECT_NE(shown.out.find(text), std::string::npos) << text;
  w.write("c.yaml", shown.out);
  // The crafted file differs from the base in its hardware settings, which only the manufacturer
  // may change, so the password has to come in on standard input.
  const Result applied = w.k52({"apply", "c.yaml", "--base", "v.K52", "-o", "moved.K52", "--manufacturer"}, PASSWORD);
  ASSERT_EQ(applied.status, 0) << applied.err;
  // The first line names the file and so differs between the two; the rest must be the same text.
  EXPECT_EQ(body(w.k52({"show", "moved.K52"}).out), body(shown.out));
  // The bytes the objects own are the crafted ones; the others the base's.
  const std::string moved = w.read("moved.K52"), crafted = w.read("crafted.K52"), base = w.read("v.K52");
  // This runs to the end of the file, so it takes in the split. Bytes past 16 that no object owns,
  // such as byte 900, are zero in the crafted image, so the comparison also needs them zero in
  // v.K52.
  EXPECT_EQ(moved.substr(16), crafted.substr(16));
  EXPECT_EQ(moved.substr(0, 16), base.substr(0, 16));
}

// The two-tone form: the codes are a tone group and two of its tones.
TEST(K52Show, TwoToneCodesRoundTripAndAreRefusedOutsideTheirTable) {
  Workdir w;
  fresh();
  // The form is set in two places that must agree: subcpu 1 in the options, and the argument 1
  // when the page codes are reset.
  option.subcpu = 1;
  SignalParams& sp = signal_params;
  sp.reset_page_codes(1);
  sp.auto_reset = 1;
  sp.group_call_mode = 2;
  // In this form a page code holds three numbers instead of text: the tone group and two indices
  // into that group's tone table.
  sp.page_codes[0][TT_GROUP] = 1;  // MOTOROLA  1
  sp.page_codes[0][TT_FIRST] = 2;
  sp.page_codes[0][TT_SECOND] = 5;
  unsigned char image[IMAGE_SIZE] = {};
  format(image);
  ASSERT_EQ(write_data_file(w.path("t.K52"), image, 0.0), 0);
  const Result shown = w.k52({"show", "t.K52", "-o", "t.yaml"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::string yaml = w.read("t.yaml");
  // The expected line is built from the same tone table, so no frequency is written out here. The
  // YAML leaves off the first character that tone_text gives.
  const std::string first = "two_tone_1: MOTOROLA  1, " + tone_text(1, 2).substr(1) + ", " + tone_text(1, 5).substr(1);
  EXPECT_NE(yaml.find(first), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("two_tone_2: \"OFF\""), std::string::npos);
  // Each comment numbers the code as the two-tone table does: 1 to 9, then 0.
  EXPECT_NE(yaml.find(first + "  # 2 Tone code 1\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("two_tone_9: \"OFF\"  # 2 Tone code 9\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("two_tone_10: \"OFF\"  # 2 Tone code 0\n"), std::string::npos) << yaml;
  // A file shows the keys of one signalling form only, so the paging keys must be absent here.
  EXPECT_EQ(yaml.find("page_1:"), std::string::npos);
  ASSERT_EQ(w.k52({"apply", "t.yaml", "-b", "t.K52", "-o", "out.K52"}).status, 0);
  // Compared inside EXPECT_TRUE so that a failure prints the start of a readable diff and not two
  // files of raw bytes.
  EXPECT_TRUE(w.read("out.K52") == w.read("t.K52")) << w.k52({"diff", "t.K52", "out.K52"}).out.substr(0, 500);
  // Two wrong settings in one file: 1.0 and 2.0 are not in the group's table, and page_1 is of the
  // paging form. Both have to be reported by one run, so apply may not stop at the first.
  w.write("bad.yaml", "signalling:\n  two_tone_3: MOTOROLA 1, 1.0, 2.0\n  page_1: 123\n");
  const Result bad = w.k52({"apply", "bad.yaml", "-b", "t.K52", "-o", "out2.K52"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("signalling two_tone_3: \"MOTOROLA 1, 1.0, 2.0\" is not allowed; allowed: OFF, or a group"),
            std::string::npos)
      << bad.err;
  EXPECT_NE(bad.err.find("signalling page_1: belongs to the other signalling form"), std::string::npos);
  EXPECT_FALSE(w.exists("out2.K52"));
}

// What apply takes of a signalling setting reads back from the file it
// writes; a value the image cannot hold as given (in the two-tone form's
// Standard format user tones are 240 + tone, up to 254) is refused with
// what the setting can take, and nothing is written.
TEST(K52Apply, SignallingCodesReadBackOrAreRefused) {
  Workdir w;
  fresh();
  // Two bases are made because a key is accepted only in its own form: two.K52 for the two-tone
  // keys, paging.K52 for the page keys.
  option.subcpu = 1;
  signal_params.reset_page_codes(1);
  unsigned char image[IMAGE_SIZE] = {};
  format(image);
  ASSERT_EQ(write_data_file(w.path("two.K52"), image, 0.0), 0);
  w.copy_default("DEFAULTV.K52", "paging.K52");
  // `reads`: what show gives of the written file; none: refused, with
  // `allowed` in the message.
  struct Case {
    const char* base;
    const char* key;
    const char* value;
    const char* reads;
    const char* allowed;
  };
  // User tone 14 is kept as 240 + 14 = 254, the last that fits; 15 would need 255 and is refused,
  // and so is 240, the kept form of tone 0 given as a tone number. Accepted values may come back
  // tidied: "user, 014, 5" reads as "USER, 014, 005".
  const Case cases[] = {
      {"two.K52", "two_tone_1", "USER, 0, 240", nullptr, "(USER: tone numbers 0 to 14)"},
      {"two.K52", "two_tone_1", "USER, 15, 0", nullptr, "(USER: tone numbers 0 to 14)"},
      {"two.K52", "two_tone_1", "USER, 0, 14", "USER, 000, 014", nullptr},
      {"two.K52", "two_tone_1", "user, 014, 5", "USER, 014, 005", nullptr},
      {"two.K52", "two_tone_2", "MOTOROLA 1, 539.0, 330.5", "MOTOROLA  1, 539.0, 330.5", nullptr},
      // MOTOROLA  6's table has two tones more than its picker offers.
      {"two.K52", "two_tone_3", "MOTOROLA  6, 569.1, 1122.5", nullptr, "two tones of its table"},
      {"two.K52", "two_tone_3", "MOTOROLA  6, 1433.4, 1122.5", "MOTOROLA  6, 1433.4, 1122.5", nullptr},
      {"two.K52", "two_tone_4", "GE/99 GRP C, 742.5, 667.5", "GE/99 GRP C, 742.5, 667.5", nullptr},
      {"two.K52", "two_tone_5", "AVCALL2, 1479.1, 312.6", "AVCALL2, 1479.1, 312.6", nullptr},
      {"two.K52", "two_tone_6", "PLECTRON, 3062.0, 282.2", "PLECTRON, 3062.0, 282.2", nullptr},
      {"two.K52", "two_tone_10", "REACH GRP E, 588.0, 804.0", "REACH GRP E, 588.0, 804.0", nullptr},
      {"two.K52", "two_tone_10", "OFF", "OFF", nullptr},
      {"two.K52", "group_call_mode", "2nd Tone", "2nd Tone", nullptr},
      {"two.K52", "auto_reset", "On", "On", nullptr},
      {"two.K52", "call_times", "5 times", "5 times", nullptr},
      // 000 without DEC packs as the bytes of no code.
      {"paging.K52", "page_1", "000", nullptr, "(000 only with DEC)"},
      {"paging.K52", "page_1", "000 DEC", "000 DEC", nullptr},
      {"paging.K52", "page_10", "#0*", "#0*", nullptr},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.key) + ": " + c.value;
    w.write("c.yaml", "signalling:\n  " + std::string(c.key) + ": \"" + c.value + "\"\n");
    // Applied to the untouched base each time, so a key can appear in several cases without one
    // changing the next.
    const Result applied = w.k52({"apply", "c.yaml", "-b", c.base, "-o", "out.K52"});
    if (!c.reads) {
      EXPECT_EQ(applied.status, 1) << what;
      // The message must quote the value as it was typed, before any tidying.
      const std::string refused =
          "signalling " + std::string(c.key) + ": \"" + c.value + "\" is not allowed; allowed: ";
      EXPECT_NE(applied.err.find(refused), std::string::npos) << what << "\n" << applied.err;
      EXPECT_NE(applied.err.find(c.allowed), std::string::npos) << what << "\n" << applied.err;
      // This holds only because an accepted case removes its out.K52 at the end of the loop.
      EXPECT_FALSE(w.exists("out.K52")) << what;
      continue;
    }
    ASSERT_EQ(applied.status, 0) << what << "\n" << applied.err;
    const std::string shown = w.k52({"show", "out.K52"}).out;
    // The newline, the indent and the colon make the match exact: two_tone_1 does not find
    // two_tone_10.
    const std::string line = "\n  " + std::string(c.key) + ": ";
    const std::size_t at = shown.find(line);
    ASSERT_NE(at, std::string::npos) << what;
    // The value runs from after the key to the next "  #", the comment that follows it on the
    // line. A setting tried here therefore needs such a comment, or the text would run on into
    // later lines.
    std::string value = shown.substr(at + line.size(), shown.find("  #", at) - at - line.size());
    // Take off the quotes, if any, so that the cases can list bare values.
    if (value.size() > 1 && value.front() == '"') value = value.substr(1, value.size() - 2);
    EXPECT_EQ(value, c.reads) << what;
    std::remove(w.path("out.K52").c_str());
  }
}

TEST(K52Apply, APartialFileChangesOnlyWhatItNames) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  // The three values are given loosely on purpose: no space before the unit, a plus sign, and
  // lower case. The diff below shows each in its standard wording.
  w.write("s.yaml", "scan:\n  dw_timer: 2000msecs\nmiscellaneous:\n  split: \"+0.6\"\n  power_on: home ch\n");
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "out.K52"}).status, 0);
  const Result d = w.k52({"diff", "v.K52", "out.K52"});
  EXPECT_EQ(d.status, 1);
  // The whole output is compared, so a fourth changed setting would fail the test too.
  EXPECT_EQ(d.out,
            "scan dw_timer: 1500 msecs -> 2000 msecs\n"
            "miscellaneous split: 0.0 MHz -> 0.6 MHz\n"
            "miscellaneous power_on: Backup -> Home Ch\n");
  // Applied onto itself the output replaces the base whole.
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "out.K52", "-o", "out.K52"}).status, 0);
  // The second run reads and writes the same file, and the settings are already in it, so the
  // difference from v.K52 must not move.
  EXPECT_EQ(w.k52({"diff", "v.K52", "out.K52"}).out, d.out);
}

TEST(K52Apply, RefusesBadSettingsAndWritesNothing) {
  struct Case {
    const char* yaml;
    std::vector<const char*> said;  // in the message, in this order
    const char* input = "";
    bool manufacturer = false;
  };
  // From text that is not YAML, through wrong structure and unknown names, to values out of range
  // and settings closed to the user. 1600 lies between two timer values, 12 is no multiple of 5,
  // and the E in 12E456 is outside A to D. Cases with a password are there to get past the
  // manufacturer check and reach the check on the value; the last one fails at the password
  // itself.
  const Case cases[] = {
      {"scan:\n  dw_timer: 1600\n", {"scan dw_timer", "\"1600\" is not allowed", "500, 750, 1000", "3000 msecs"}},
      {"scan:\n  dw_timr: 1500\n", {"line 2", "unknown key scan.dw_timr"}},
      {"scn:\n  dw_timer: 1500\n", {"unknown section scn"}},
      {"scan: [1500\n", {"not YAML: line"}},
      {"- 1\n- 2\n", {"must be a mapping of sections"}},
      {"scan:\n  dw_timer: [1, 2]\n", {"scan dw_timer", "single text"}},
      {"scan:\n  dw_timer: 500\n  dw_timer: 750\n", {"line 3: dw_timer: given twice in one mapping"}},
      {"miscellaneous:\n  split: 150\n", {"miscellaneous split", "-99.9 to 99.9 MHz"}},
      {"miscellaneous:\n  home_channel: 0\n", {"miscellaneous home_channel", "1 to 40"}},
      {"hardware:\n  ref_xtal: 12.8\n", {"hardware ref_xtal", "only the manufacturer"}},
      {"hardware:\n  first_if: 21.4\n", {"hardware first_if", "follows the band"}},
      {"hardware:\n  spacing: 10,12.5kHz\n", {"hardware spacing", "5,6.25kHz, 5,7.5kHz, 6.25,7.5kHz"}, PASSWORD, true},
      {"hardware:\n  ps_off_time: 12\n", {"0 to 315 msec in steps of 5"}, PASSWORD, true},
      {"option:\n  encryption_func: On\n", {"option encryption_func", "no encryption device"}},
      {"marketing:\n  serial: 12E456\n", {"marketing serial", "0-9, A-D, * and #"}, PASSWORD, true},
      {"marketing:\n  market_app: 1\n", {"wrong manufacturer password"}, "secret\n", true},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so an out.K52 found at the end can only come from this one.
    Workdir w;
    w.copy_default("DEFAULTV.K52", "v.K52");
    w.write("s.yaml", c.yaml);
    std::vector<std::string> args = {"apply", "s.yaml", "--base", "v.K52", "-o", "out.K52"};
    if (c.manufacturer) args.push_back("-m");
    const Result r = w.k52(args, c.input);
    EXPECT_EQ(r.status, 1) << c.yaml;
    std::size_t at = 0;
    for (const char* s : c.said) {
      // Each search starts where the last text was found, which enforces the order. After a miss
      // `at` is npos, so the texts that follow are reported missing as well.
      at = r.err.find(s, at);
      EXPECT_NE(at, std::string::npos) << c.yaml << "\nwants: " << s << "\ngot: " << r.err;
    }
    EXPECT_FALSE(w.exists("out.K52")) << c.yaml;
  }
}

// The image keeps 13 bits of the step-1 divider: the same values the
// Hardware page cuts are refused, with the range, also when a spacing change
// leaves the reference beyond it.
TEST(K52Apply, RefXtalBeyondWhatTheImageKeepsIsRefused) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  // The range follows the spacing in force: the spacing first, then the reference.
  w.write("wide.yaml", "hardware:\n  spacing: 6.25,7.5kHz\n");
  // Done in two runs, each on the result of the last: 50.00 MHz fits only once the wider spacing
  // is in the base.
  ASSERT_EQ(w.k52({"apply", "wide.yaml", "-b", "v.K52", "-o", "wide.K52", "-m"}, PASSWORD).status, 0);
  w.write("wide.yaml", "hardware:\n  ref_xtal: 50.00\n");
  ASSERT_EQ(w.k52({"apply", "wide.yaml", "-b", "wide.K52", "-o", "wide.K52", "-m"}, PASSWORD).status, 0);
  EXPECT_NE(w.k52({"show", "wide.K52"}).out.find("ref_xtal: 50.00 MHz"), std::string::npos);
  struct Case {
    const char* base;
    const char* yaml;
    const char* said;
  };
  // 13 bits count to 8191, and the divider is the reference over the first spacing step. With 5
  // kHz the limit is 8191 * 5 = 40955 kHz, with 6.25 kHz it is 51193.75 kHz; 40.96 and 51.2 MHz
  // each need 8192, one too many. The last case touches only the spacing: 50 MHz is 8000 steps of
  // 6.25 kHz but 10000 of 5 kHz, so the reference already in the base is what gets refused.
  const Case cases[] = {
      {"v.K52", "hardware:\n  ref_xtal: 50.00\n",
       "hardware ref_xtal: \"50.00\" is not allowed; allowed: 0.00 to 40.955 MHz"},
      {"v.K52", "hardware:\n  ref_xtal: 40.96\n", "allowed: 0.00 to 40.955 MHz"},
      {"wide.K52", "hardware:\n  ref_xtal: 51.2\n", "allowed: 0.00 to 51.19375 MHz"},
      {"wide.K52", "hardware:\n  spacing: 5,6.25kHz\n",
       "hardware ref_xtal: 50.00 MHz no longer fits; allowed: 0.00 to 40.955 MHz"},
  };
  for (const Case& c : cases) {
    w.write("s.yaml", c.yaml);
    const Result r = w.k52({"apply", "s.yaml", "-b", c.base, "-o", "out.K52", "-m"}, PASSWORD);
    EXPECT_EQ(r.status, 1) << c.yaml;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.yaml << r.err;
    EXPECT_FALSE(w.exists("out.K52"));
  }
  // The limit itself is allowed, and show must give all three decimals of it.
  w.write("s.yaml", "hardware:\n  ref_xtal: 40.955\n");
  ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", "v.K52", "-o", "out.K52", "-m"}, PASSWORD).status, 0);
  EXPECT_NE(w.k52({"show", "out.K52"}).out.find("ref_xtal: 40.955 MHz"), std::string::npos);
}

TEST(K52Apply, RefusesAHugeSettingsFileAndLeavesTheOutputAsItWas) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("out.K52", "old");
  // The padding is 5 MiB inside a YAML comment, so the settings are valid and only the size, over
  // 4 MiB, can be the reason for refusal.
  w.write("s.yaml", "scan:\n  dw_timer: 2000\n# " + std::string(5 << 20, 'x') + "\n");
  const Result r = w.k52({"apply", "s.yaml", "--base", "v.K52", "-o", "out.K52"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("larger than 4 MiB"), std::string::npos) << r.err;
  // The refusal has to come before the output is opened for writing, or the old content would be
  // lost.
  EXPECT_EQ(w.read("out.K52"), "old");
}

TEST(K52Diff, SaysNothingForEqualFilesAndNamesABytesNoObjectOwns) {
  Workdir w;
  // Both come from the same function and the same reset state, so they are equal byte for byte,
  // including the bytes no object owns.
  write_crafted(w, "a.K52");
  write_crafted(w, "b.K52");
  const Result same = w.k52({"diff", "a.K52", "b.K52"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(w.k52({"diff", "a.K52", "missing.K52"}).status, 2);  // as diff and cmp: 1 means they differ
  k52test::poke(w, "b.K52", 900, 0x7E);                          // in the fine-tuning table: read, never written
  k52test::poke(w, "b.K52", 37, 0x01);                           // cleared by a save: a stray bit no setting shows
  const Result d = w.k52({"diff", "a.K52", "b.K52"});
  EXPECT_EQ(d.status, 1);
  // Listed by offset, not in the order of the changes above. A byte that an object owns in part is
  // told apart from one that no object owns.
  EXPECT_EQ(d.out,
            "byte 37 (025h), bits no setting shows: 00 -> 01\n"
            "byte 900 (384h), no object's: 00 -> 7E\n");
}

TEST(K52Check, ReportsEachProblemOnALine) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  const Result clean = w.k52({"check", "v.K52"});
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_EQ(clean.out, "");
  std::string bytes = w.read("v.K52");
  // The timer sits in the low four bits, so the mask keeps the upper four as they were. The last
  // valid index is 10; 12 has no text and is shown as ?12.
  bytes[0x4A] = static_cast<char>((bytes[0x4A] & 0xF0) | 12);  // Dual Watch Timer past its eleven entries
  // Exclusive or changes the bit whatever it held, so the sum is sure to be off.
  bytes[300] = static_cast<char>(bytes[300] ^ 1);              // a bit the base checksum covers
  // Cutting at 2048 bytes drops exactly the split. The file now has three separate problems, and
  // one run must report them all.
  w.write("bad.K52", bytes.substr(0, 2048));
  const Result r = w.k52({"check", "bad.K52"});
  EXPECT_EQ(r.status, 1);
  // The findings are the result of check and go to standard output; standard error is for files it
  // cannot read at all.
  EXPECT_NE(r.out.find("bad.K52: size 2048 bytes, a data file holds 2056: the Default Split is missing\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("bad.K52: base checksum "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("bad.K52: scan dw_timer: ?12 is outside what it can take; allowed: 500, 750"), std::string::npos)
      << r.out;
}

TEST(K52Files, AFileThatIsNoDataFileIsRefusedWithItsReason) {
  Workdir w;
  w.write("short.K52", std::string(100, '\0'));
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  // One case for each way a file can fail to be read: too short, absent, and a directory. The dot
  // is the test's own directory, since k52 runs there. The status is 1, where diff gives 2 for a
  // missing file.
  const Case cases[] = {
      {{"show", "short.K52"}, "short.K52: 100 bytes: a data file holds 2056"},
      {{"check", "missing.K52"}, "missing.K52: no such file"},
      {{"dump", "."}, ".: a directory, not a data file"},
  };
  for (const Case& c : cases) {
    const Result r = w.k52(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

TEST(K52Dump, PrintsThePagesOfTheMemoryDump) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  // The low digit of the offset gives the column: 0x365 is the sixth value of the row at $360, and
  // 0x376 the seventh value of a row printed without an address.
  k52test::poke(w, "v.K52", 0x365, 0x05);  // bytes no object owns
  k52test::poke(w, "v.K52", 0x376, 0xAB);
  const Result r = w.k52({"dump", "v.K52"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 20), "Address $000 - $0ff\n");
  EXPECT_NE(r.out.find("\nAddress $300 - $3ff\n"), std::string::npos);
  // The file holds 2048 image bytes, but the dump follows the radio's memory and ends with the
  // page at $300.
  EXPECT_EQ(r.out.find("$400"), std::string::npos);  // a 1024-byte radio
  EXPECT_NE(r.out.find("\nAddress $200 - $2ff\n$200: "), std::string::npos);
  EXPECT_NE(r.out.find("\n$360:  0  0  0  0  0  5  0"), std::string::npos);
  EXPECT_NE(r.out.find("\n       0  0  0  0  0  0 ab  0"), std::string::npos);
}

TEST(K52Usage, BadCommandLinesEndWithStatus2AndHelpWith0) {
  Workdir w;
  EXPECT_EQ(w.k52({}).status, 2);
  EXPECT_EQ(w.k52({"frobnicate"}).status, 2);
  // The base and the output are not given. There is no s.yaml either, but status 2 shows that the
  // command line is refused first.
  EXPECT_EQ(w.k52({"apply", "s.yaml"}).status, 2);
  const Result help = w.k52({"apply", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--base"), std::string::npos);
  EXPECT_NE(help.out.find("Example"), std::string::npos);
  const Result top = w.k52({"--help"});
  EXPECT_EQ(top.status, 0);
  for (const char* c : {"show", "apply", "diff", "check", "dump"}) EXPECT_NE(top.out.find(c), std::string::npos);
}

// CLI11 hands an option the next word even when that is an option: a file
// or port that starts with - is a wrong command line, and nothing is
// written or opened; - alone stays standard input or output.
TEST(K52Usage, AFileOrPortThatStartsWithADashIsRefused) {
  Workdir w;
  w.copy_default("DEFAULTV.K52", "v.K52");
  w.write("s.yaml", "scan:\n  dw_timer: 2000\n");
  // Each command that takes a port or a file is tried with a word that looks like an option.
  // "--port=-y" joins the two with an equals sign and follows a good port, so neither the form nor
  // an earlier value may hide it.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } wrong[] = {
      {{"program", "s.yaml", "-p", "-y"},
       "k52: --port: -y looks like an option, not a port: give the port's name after --port (./-y for a device so "
       "named)"},
      {{"program", "s.yaml", "-p", "COM1", "--port=-y"}, "--port: -y looks like an option"},
      {{"program", "s.yaml", "-p", "-"}, "k52: --port: - is no port: give the port's name after --port"},
      {{"program", "s.yaml", "-p", "COM1", "--log", "-y"}, "--log: -y looks like an option, not a file"},
      {{"download", "v.K52", "-p", "-y"}, "--port: -y looks like an option"},
      {{"upload", "-p", "-y", "-o", "x.K52"}, "--port: -y looks like an option"},
      {{"upload", "-p", "COM1", "-o", "-y"},
       "--output: -y looks like an option, not a file: give the file's name after --output (./-y for a file so "
       "named, - for standard output)"},
      {{"upload", "-p", "COM1", "-o", "x.K52", "-b", "-y"}, "--base: -y looks like an option"},
      {{"show", "v.K52", "-o", "--force"}, "--output: --force looks like an option"},
      {{"export-channels", "v.K52", "-o", "-y"}, "--output: -y looks like an option"},
      {{"report", "v.K52", "-o", "-y"}, "--output: -y looks like an option"},
      {{"import-channels", "v.K52", "c.csv", "-o", "-y"}, "--output: -y looks like an option"},
      {{"apply", "s.yaml", "-b", "-y", "-o", "x.K52"}, "(./-y for a file so named, - for standard input)"},
      {{"apply", "s.yaml", "-b", "v.K52", "-o", "-y"}, "--output: -y looks like an option"},
  };
  for (const auto& c : wrong) {
    // Names the failing case by its last word.
    SCOPED_TRACE(c.args.back());
    const Result r = w.k52(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // These are the files that would appear if the word were taken as a name after all.
    EXPECT_FALSE(w.exists("-y"));
    EXPECT_FALSE(w.exists("--force"));
    EXPECT_FALSE(w.exists("x.K52"));
  }
  // - alone is standard output where the option says so, and ./-y a file so named.
  const Result to_stdout = w.k52({"report", "v.K52", "-o", "-"});
  EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
  EXPECT_FALSE(to_stdout.out.empty());
  // This creates -y in the shared directory, so it has to stay after the loop that checks that no
  // such file exists.
  EXPECT_EQ(w.k52({"show", "v.K52", "-o", "./-y"}).status, 0);
  EXPECT_TRUE(w.exists("-y"));
}

// A word that is no command names itself and the commands there are; a
// line of tq58.ini k52 cannot use is said once as ignored.
TEST(K52Usage, MessagesSayWhatIsWrongOnce) {
  Workdir w;
  const Result unknown = w.k52({"exprt-channels", "v.K52"});
  EXPECT_EQ(unknown.status, 2);
  // Compared whole, so a second message or a repeated one fails the test.
  EXPECT_EQ(unknown.err,
            "k52: unknown command \"exprt-channels\"; the commands are show, apply, diff, check, dump, "
            "export-channels, import-channels, report, upload, download, program, ports, history, "
            "completion\n");
  // k52 runs in this directory and reads the tq58.ini it finds there.
  w.write("tq58.ini", "no equals sign here\n");
  // The history is pointed at a path that does not exist: none yet is no error, and the user's own
  // history stays out of it.
  w.env = {"TQ58_UPLOAD_HISTORY=" + w.path("none")};
  const Result ini = w.k52({"history"});
  EXPECT_EQ(ini.status, 0) << ini.err;
  EXPECT_NE(ini.err.find("k52: tq58.ini:1: not \"key = value\", line ignored\n"), std::string::npos) << ini.err;
}

TEST(K52Completion, IsABashScriptThatKnowsEveryCommand) {
  Workdir w;
  const Result r = w.k52({"completion"});
  ASSERT_EQ(r.status, 0);
  w.write("k52.bash", r.out);
  // Completing "k52 ap" and "k52 apply --b".
  w.write("try.sh",
          "source ./k52.bash\n"
          "COMP_WORDS=(k52 ap); COMP_CWORD=1; _k52; echo \"${COMPREPLY[*]}\"\n"
          "COMP_WORDS=(k52 apply --b); COMP_CWORD=2; _k52; echo \"${COMPREPLY[*]}\"\n");
  // Errors go into the same file as the answers, so a complaint from bash fails the exact
  // comparison below. This shell has the test's own environment, not the one k52 is started with.
  const std::string cmd = "cd '" + w.path("") + "' && bash try.sh > try.out 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << w.read("try.out");
  EXPECT_EQ(w.read("try.out"), "apply\n--base\n");
}

}  // namespace

namespace {

// The printout's text, as Files, Print makes it from the same file.
TEST(K52Report, IsThePrintoutOfTheFile) {
  Workdir w;
  write_crafted(w, "crafted.K52");
  const Result r = w.k52({"report", "crafted.K52"});
  ASSERT_EQ(r.status, 0) << r.err;
  // write_crafted left its values in the globals. Reset them, so that the report made here comes
  // from the file and not from what was left over.
  fresh();
  DataFileBytes bytes;
  // An empty string means success here; otherwise it would be the reason.
  ASSERT_EQ(read_data_file(w.path("crafted.K52"), bytes), "");
  std::memcpy(eeprom_data, bytes.image, IMAGE_SIZE);
  // extract() gets only the image, so the split is set from its own bytes.
  misc.split = split_from_bytes(bytes.split);
  extract(eeprom_data);
  // The report prints this name, so it must be the one k52 was given: the bare name, without the
  // directory.
  std::strcpy(curr_file, "crafted.K52");
  EXPECT_EQ(r.out, report_text());
  EXPECT_NE(r.out.find("Band:                 UHF"), std::string::npos);
  EXPECT_NE(r.out.find("File Name: crafted.K52"), std::string::npos);
}

// A file's name is anyone's choice: the report names it without its
// control bytes, which would otherwise reach the terminal or a script.
TEST(K52Report, NamesTheFileWithoutItsControlBytes) {
  Workdir w;
  // An escape sequence that would set a terminal's title, then a newline. The escape, the bell and
  // the newline each come out as one question mark, hence the two in a row before .K52.
  const std::string odd = "a\x1b]0;title\x07\n.K52";
  write_crafted(w, odd);
  const Result r = w.k52({"report", odd});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("File Name: a?]0;title??.K52"), std::string::npos) << r.out.substr(0, 400);
  // The newline is left out of this search because the report has line ends of its own.
  EXPECT_EQ(r.out.find_first_of("\x1b\x07"), std::string::npos);
}

}  // namespace
