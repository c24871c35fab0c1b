// The key translation, fed the raw bytes terminals send.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keymap.h"

using platform::Event;
using platform::InputDecoder;

namespace {

std::vector<Event> decode(const std::string& bytes, bool timed_out = true) {
  InputDecoder d;
  d.feed(bytes);
  std::vector<Event> out;
  d.take(out, timed_out);
  return out;
}

std::string hex(int code) {
  char b[16];
  std::snprintf(b, sizeof b, "%04X", code);
  return b;
}

// The key codes that came out, for compact comparisons.
std::vector<int> codes(const std::vector<Event>& evs) {
  std::vector<int> c;
  for (const auto& e : evs) c.push_back(e.kind == platform::EV_KEY ? e.code : -1000 - e.kind);
  return c;
}

std::vector<std::string> codes_hex(const std::vector<int>& c) {
  std::vector<std::string> h;
  for (int x : c) h.push_back(x < 0 ? std::to_string(x) : hex(x));
  return h;
}

struct Case {
  const char* what;
  std::string bytes;
  int code;
};

const Case key_cases[] = {
    // Function keys: xterm, vt220/rxvt, the Linux console
    {"F1 xterm", "\x1bOP", 0x3B00},
    {"F2 xterm", "\x1bOQ", 0x3C00},
    {"F3 xterm", "\x1bOR", 0x3D00},
    {"F4 xterm", "\x1bOS", 0x3E00},
    {"F1 vt220", "\x1b[11~", 0x3B00},
    {"F4 vt220", "\x1b[14~", 0x3E00},
    {"F5", "\x1b[15~", 0x3F00},
    {"F6", "\x1b[17~", 0x4000},
    {"F7", "\x1b[18~", 0x4100},
    {"F8", "\x1b[19~", 0x4200},
    {"F9", "\x1b[20~", 0x4300},
    {"F10", "\x1b[21~", 0x4400},
    {"F1 linux", "\x1b[[A", 0x3B00},
    {"F2 linux", "\x1b[[B", 0x3C00},
    {"F5 linux", "\x1b[[E", 0x3F00},
    // Modified function keys
    {"Shift+F9 xterm", "\x1b[20;2~", 0x5C00},
    {"Shift+F9 linux", "\x1b[33~", 0x5C00},
    {"Shift+F9 rxvt", "\x1b[20$", 0x5C00},
    {"Ctrl+F1 xterm", "\x1b[1;5P", 0x5E00},
    {"Ctrl+F1 old xterm", "\x1bO5P", 0x5E00},
    {"Ctrl+F1 rxvt", "\x1b[11^", 0x5E00},
    {"Alt+F4", "\x1b[1;3S", 0x6B00},
    {"Ctrl+F10", "\x1b[21;5~", 0x6700},
    // Cursor keys, normal and application mode
    {"Up", "\x1b[A", 0x4800},
    {"Down", "\x1b[B", 0x5000},
    {"Right", "\x1b[C", 0x4D00},
    {"Left", "\x1b[D", 0x4B00},
    {"Up app", "\x1bOA", 0x4800},
    {"Left app", "\x1bOD", 0x4B00},
    {"Home", "\x1b[H", 0x4700},
    {"End", "\x1b[F", 0x4F00},
    {"Home app", "\x1bOH", 0x4700},
    {"End app", "\x1bOF", 0x4F00},
    {"Home vt220", "\x1b[1~", 0x4700},
    {"End vt220", "\x1b[4~", 0x4F00},
    {"Home rxvt", "\x1b[7~", 0x4700},
    {"End rxvt", "\x1b[8~", 0x4F00},
    {"Ins", "\x1b[2~", 0x5200},
    {"Del", "\x1b[3~", 0x5300},
    {"PgUp", "\x1b[5~", 0x4900},
    {"PgDn", "\x1b[6~", 0x5100},
    // Ctrl with cursor keys
    {"Ctrl+Left", "\x1b[1;5D", 0x7300},
    {"Ctrl+Right", "\x1b[1;5C", 0x7400},
    {"Ctrl+Home", "\x1b[1;5H", 0x7700},
    {"Ctrl+End", "\x1b[1;5F", 0x7500},
    {"Ctrl+Home vt220", "\x1b[1;5~", 0x7700},
    {"Ctrl+End vt220", "\x1b[4;5~", 0x7500},
    {"Ctrl+Left rxvt", "\x1bOd", 0x7300},
    {"Ctrl+Home rxvt", "\x1b[7^", 0x7700},
    {"Ctrl+PgDn", "\x1b[6;5~", 0x7600},
    {"Shift+Up", "\x1b[1;2A", 0x4800},
    {"Shift+Tab", "\x1b[Z", 0x0F00},
    // Control keys
    {"Enter", "\r", 0x1C0D},
    {"Keypad Enter", "\x1bOM", 0x1C0D},
    {"Tab", "\t", 0x0F09},
    {"Backspace DEL", "\x7f", 0x0E08},
    {"Backspace BS", "\x08", 0x0E08},
    {"Space", " ", 0x3920},
    {"Ctrl+A", "\x01", 0x1E01},
    {"Ctrl+Z", "\x1a", 0x2C1A},
    // Alt: Esc-prefixed and 8-bit meta
    {"Alt+F",
     "\x1b"
     "f",
     0x2100},
    {"Alt+Shift+F",
     "\x1b"
     "F",
     0x2100},
    {"Alt+C",
     "\x1b"
     "c",
     0x2E00},
    {"Alt+S", "\x1bs", 0x1F00},
    {"Alt+H", "\x1bh", 0x2300},
    {"Alt+R", "\x1br", 0x1300},
    {"Alt+A",
     "\x1b"
     "a",
     0x1E00},
    {"Alt+1",
     "\x1b"
     "1",
     0x7800},
    {"Alt+0",
     "\x1b"
     "0",
     0x8100},
    {"Alt+Backspace", "\x1b\x7f", 0x0E00},
    {"Alt+F meta", "\xe6", 0x2100},
    {"Alt+R meta", "\xf2", 0x1300},
    {"Alt+Up", "\x1b[1;3A", 0x9800},
    {"Alt+Up Esc-prefixed", "\x1b\x1b[A", 0x9800},
    // Characters beyond ASCII arrive as UTF-8 and become CP437
    {"e acute", "\xc3\xa9", 0x0082},
    {"u umlaut", "\xc3\xbc", 0x0081},
};

}  // namespace

TEST(Keymap, TerminalSequencesGiveTheirPcCodes) {
  for (const auto& c : key_cases) {
    auto evs = decode(c.bytes);
    ASSERT_EQ(evs.size(), 1u) << c.what;
    EXPECT_EQ(evs[0].kind, platform::EV_KEY) << c.what;
    EXPECT_EQ(hex(evs[0].code), hex(c.code)) << c.what;
  }
}

TEST(Keymap, PrintableAsciiCarriesUsScanCodes) {
  // Each row of the keyboard: the scan code of its first key; lower and upper
  // case share the key.
  struct Row {
    const char* lower;
    const char* upper;
    int first_scan;
  };
  const Row rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 0x02},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
      {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
  };
  int seen = 0;
  for (const auto& r : rows) {
    for (int i = 0; r.lower[i]; ++i) {
      for (char ch : {r.lower[i], r.upper[i]}) {
        auto evs = decode(std::string(1, ch));
        ASSERT_EQ(evs.size(), 1u) << ch;
        EXPECT_EQ(hex(evs[0].code), hex(((r.first_scan + i) << 8) | (unsigned char)ch)) << ch;
        ++seen;
      }
    }
  }
  EXPECT_EQ(hex(platform::pc_char_code('\\')), "2B5C");
  EXPECT_EQ(hex(platform::pc_char_code('|')), "2B7C");
  // Every printable character has a code.
  for (int ch = 0x20; ch < 0x7F; ++ch) EXPECT_NE(platform::pc_char_code(ch), 0) << ch;
  EXPECT_EQ(seen, 92);
}

TEST(Keymap, ShiftStateFollowsModifiers) {
  EXPECT_EQ(decode("\x1b[1;5H")[0].shift, 0x04);
  EXPECT_EQ(decode("\x1b[20;2~")[0].shift, 0x02);
  EXPECT_EQ(decode("\x1b"
                   "f")[0]
                .shift,
            0x08);
  EXPECT_EQ(decode("A")[0].shift, 0x02);
  EXPECT_EQ(decode("a")[0].shift, 0);
}

TEST(Keymap, LoneEscNeedsTheTimeout) {
  InputDecoder d;
  std::vector<Event> out;
  d.feed("\x1b");
  d.take(out, false);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.incomplete());
  d.take(out, true);  // nothing followed within the delay
  EXPECT_EQ(codes(out), (std::vector<int>{0x011B}));
  EXPECT_FALSE(d.incomplete());

  EXPECT_EQ(codes(decode("\x1b\x1b")), (std::vector<int>{0x011B, 0x011B}));
  // Esc followed by a control character is Esc, then that character.
  EXPECT_EQ(codes(decode("\x1b\r")), (std::vector<int>{0x1C00}));
  EXPECT_EQ(codes(decode("\x1b\x03")), (std::vector<int>{0x011B, -1008}));
}

TEST(Keymap, SequencesSplitAcrossReadsAreJoined) {
  const std::string seqs[] = {"\x1b[20;2~", "\x1b[<0;10;5M", "\x1bO5P", "\x1b[M !!", "\xc3\xa9", "\x1b[[A"};
  for (const auto& s : seqs) {
    auto whole = decode(s);
    InputDecoder d;
    std::vector<Event> out;
    for (char c : s) {
      d.feed(std::string(1, c));
      d.take(out, false);
    }
    ASSERT_EQ(out.size(), whole.size()) << s.substr(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, whole[0].code);
    EXPECT_FALSE(d.incomplete());
  }
}

TEST(Keymap, SeveralKeysInOneRead) {
  EXPECT_EQ(codes(decode("\x1bOP\x1b[Ba\r\x1b[21~")), (std::vector<int>{0x3B00, 0x5000, 0x1E61, 0x1C0D, 0x4400}));
}

TEST(Keymap, UnknownSequencesAreDroppedWhole) {
  // Replies to queries, focus reports and keys the PC lacks leave nothing
  // behind, not even their letters as typed keys.
  EXPECT_TRUE(decode("\x1b[?1;2c").empty());
  EXPECT_TRUE(decode("\x1b[I").empty());
  EXPECT_TRUE(decode("\x1b[99~").empty());
  EXPECT_TRUE(decode("\x1b[>0;276;0c").empty());
  // A sequence cut short for good is dropped; the next key still comes.
  EXPECT_EQ(codes(decode("\x1b[1;\x01")), (std::vector<int>{0x1E01}));
  EXPECT_TRUE(decode("\x1b[1;5", true).empty());
}

TEST(Keymap, OverlongNumbersInSequencesStayInRange) {
  // A terminal never sends such numbers; a stream of digits must still end
  // as one sequence, with the next key intact and no coordinate below 0.
  const std::string digits(40, '9');
  struct Case {
    std::string bytes;
    std::size_t keys_before_a;
  };
  const Case cases[] = {
      {"\x1bO" + digits + "P", 1},    // SS3 modifier
      {"\x1bO" + digits + "M", 1},    // keypad, modifier
      {"\x1b[" + digits + "~", 0},    // tilde key number
      {"\x1b[1;" + digits + "A", 1},  // CSI modifier
  };
  for (const auto& c : cases) {
    auto evs = decode(c.bytes + "a");
    ASSERT_EQ(evs.size(), c.keys_before_a + 1) << c.bytes;
    EXPECT_EQ(evs.back().code, 0x1E61) << c.bytes;
  }
  for (const std::string& report : {"\x1b[<0;" + digits + ";" + digits + "M", "\x1b[" + digits + ";1;1M"}) {
    for (const Event& e : decode(report)) {
      EXPECT_GE(e.row, 0) << report;
      EXPECT_GE(e.col, 0) << report;
    }
  }
}

TEST(Keymap, CtrlCIsBreak) {
  auto evs = decode("\x03");
  ASSERT_EQ(evs.size(), 1u);
  EXPECT_EQ(evs[0].kind, platform::EV_BREAK);
}

TEST(Keymap, SgrMouseReports) {
  // Press, drag with the button held, release; right button; wheel ignored.
  auto evs = decode(
      "\x1b[<0;11;4M\x1b[<32;12;5M\x1b[<0;12;5m\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<64;3;3M"
      "\x1b[<35;80;25M\x1b[<4;2;2M");
  struct Want {
    int code, row, col;
  };
  const Want want[] = {{-2, 3, 10}, {-1, 4, 11}, {-3, 4, 11}, {-4, 0, 0}, {-5, 0, 0}, {-1, 24, 79}, {-2, 1, 1}};
  ASSERT_EQ(evs.size(), std::size(want));
  for (std::size_t i = 0; i < evs.size(); ++i) {
    EXPECT_EQ(evs[i].kind, platform::EV_MOUSE) << i;
    EXPECT_EQ(evs[i].code, want[i].code) << i;
    EXPECT_EQ(evs[i].row, want[i].row) << i;
    EXPECT_EQ(evs[i].col, want[i].col) << i;
  }
  EXPECT_EQ(evs.back().shift, 0x02);  // Shift held with the last press
}

TEST(Keymap, X10MouseReportsTrackTheButton) {
  InputDecoder d;
  std::vector<Event> out;
  d.feed("\x1b[M\x20\x2b\x24");  // left press at col 10, row 3 (from 0)
  d.take(out);
  EXPECT_EQ(d.buttons(), platform::BTN_LEFT);
  d.feed("\x1b[M\x40\x2c\x25");  // motion with the left button held
  d.feed("\x1b[M\x23\x2c\x25");  // release: X10 does not say which button
  d.take(out);
  EXPECT_EQ(d.buttons(), 0);
  d.feed("\x1b[M\x22\x21\x21\x1b[M\x23\x21\x21");  // right press and release at 0,0
  d.take(out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].code, -2);
  EXPECT_EQ(out[0].row, 3);
  EXPECT_EQ(out[0].col, 10);
  EXPECT_EQ(out[1].code, -1);
  EXPECT_EQ(out[2].code, -3);
  EXPECT_EQ(out[2].col, 11);
  EXPECT_EQ(out[3].code, -4);
  EXPECT_EQ(out[4].code, -5);
}

namespace {

// A terminal's description with odd key strings, as the terminal would
// report them through terminfo.
const std::map<std::string, std::string> odd_terminal = {
    {"kf1", "\x1b[Z"},     // its F1 sends what is Shift+Tab elsewhere
    {"kcuu1", "\x1b[@1"},  // read alone: a dropped sequence, then "1"
    {"kcud1", "\x1bOB"},   // the usual string
    {"kf5", "\x1b[95~"},   // a number nobody else uses
    {"kHOM5", "\x1b[H5"},  // Ctrl+Home; alone it is Home, then "5"
    {"kRIT3", "\x1b}r"},   // Alt+Right; alone Alt+}, then "r"
    {"kf13", "\x1b[25~"},  // F13 is Shift+F3 here, not Shift+F1
    {"kf14", "\x1b[96~"},  // unknown elsewhere: Shift+F2 by xterm's count
    {"kf25", "\x1b[97~"},  // Ctrl+F1 by xterm's count
    {"ka1", "\x1bOw"},     // the keypad's 7 stays the 7
    {"kcub1", "\x08"},     // a control character stays what it is
};

InputDecoder odd_decoder() {
  InputDecoder d;
  d.add_terminal_keys([](const char* name) {
    auto it = odd_terminal.find(name);
    return it == odd_terminal.end() ? std::string() : it->second;
  });
  return d;
}

std::vector<int> decode_odd(const std::string& bytes) {
  InputDecoder d = odd_decoder();
  d.feed(bytes);
  std::vector<Event> out;
  d.take(out, true);
  return codes(out);
}

}  // namespace

TEST(Keymap, TerminalKeyStringsMergeIntoTheTable) {
  struct OddCase {
    const char* what;
    std::string bytes;
    std::vector<int> want;
  };
  const OddCase cases[] = {
      {"a named key takes its string from another meaning", "\x1b[Z", {0x3B00}},
      {"a string the table reads otherwise", "\x1b[@1", {0x4800}},
      {"the usual string", "\x1bOB", {0x5000}},
      {"an unknown string", "\x1b[95~", {0x3F00}},
      {"Ctrl+Home by its extended name", "\x1b[H5", {0x7700}},
      {"Alt+Right by its extended name", "\x1b}r", {0x9D00}},
      {"Alt as an Esc prefix to the terminal's string", "\x1b\x1b[95~", {0x6C00}},
      {"a custom name never takes a known sequence", "\x1b[25~", {0x5600}},
      {"a custom name fills an unknown one", "\x1b[96~", {0x5500}},
      {"Ctrl+F1 as F25", "\x1b[97~", {0x5E00}},
      {"the keypad's 7", "\x1bOw", {0x4737}},
      {"Backspace stays Backspace", "\x08", {0x0E08}},
      {"other sequences as before", "\x1b[A\x1b[1;5D\x1b[H", {0x4800, 0x7300, 0x4700}},
      {"several in one read", "\x1b[Za\x1b[95~", {0x3B00, 0x1E61, 0x3F00}},
  };
  for (const auto& c : cases) EXPECT_EQ(codes_hex(decode_odd(c.bytes)), codes_hex(c.want)) << c.what;
}

TEST(Keymap, TerminalKeyStringsWaitForTheirRest) {
  // Split across reads; a lone Esc is still Esc after the delay.
  InputDecoder d = odd_decoder();
  std::vector<Event> out;
  for (const char* part : {"\x1b[", "@", "1", "\x1b", "[9", "5~"}) {
    d.feed(part);
    d.take(out, false);
  }
  EXPECT_EQ(codes(out), (std::vector<int>{0x4800, 0x3F00}));
  EXPECT_FALSE(d.incomplete());
  out.clear();
  d.feed("\x1b");
  d.take(out, false);
  EXPECT_TRUE(out.empty());
  d.take(out, true);
  EXPECT_EQ(codes(out), (std::vector<int>{0x011B}));
  // The start of the terminal's string that never goes on: what it reads
  // as without it ("ESC [ @" is dropped, like any unknown sequence).
  out.clear();
  d.feed("\x1b[@");
  d.take(out, false);
  EXPECT_TRUE(out.empty());
  d.take(out, true);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(d.incomplete());
}

TEST(Cp437, TableAndReverseAgree) {
  EXPECT_EQ(platform::cp437_to_unicode[0xC9], U'╔');
  EXPECT_EQ(platform::cp437_to_unicode[0xB0], U'░');
  EXPECT_EQ(platform::cp437_to_unicode[0xDB], U'█');
  EXPECT_EQ(platform::cp437_to_unicode[0xFA], U'·');
  EXPECT_EQ(platform::cp437_to_unicode[0xFB], U'√');
  EXPECT_EQ(platform::cp437_to_unicode[0x01], U'☺');
  EXPECT_EQ(platform::cp437_to_unicode[0x02], U'☻');
  EXPECT_EQ(platform::cp437_to_unicode[static_cast<unsigned char>('A')], U'A');
  // Every code but the blank 00h maps back to itself: the table has no
  // character twice.
  for (int i = 1; i < 256; ++i) EXPECT_EQ(platform::unicode_to_cp437(platform::cp437_to_unicode[i]), i) << i;
  EXPECT_EQ(platform::unicode_to_cp437(U'€'), -1);
}
