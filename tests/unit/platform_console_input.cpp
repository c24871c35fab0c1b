// The Windows console's key and mouse records turned into the program's
// events: the same PC codes the Unix terminal gives for the same keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/wincon/console_input.h"

using namespace platform;
using namespace platform::wincon;

namespace {

// Four upper-case digits with leading zeros, so codes compare as text and a mismatch prints in the
// form the tables use.
std::string hex(int code) {
  char b[16];
  std::snprintf(b, sizeof b, "%04X", code);
  return b;
}

// The events of a series of records, as text: key codes in hex, "break".
std::string keys(const std::vector<KeyRecord>& records) {
  std::vector<Event> out;
  // translate_key appends to out, so the events of all records stay in order. A record that gives
  // no event leaves no trace in the text.
  for (const auto& r : records) translate_key(r, out);
  std::string s;
  for (const auto& e : out) {
    if (!s.empty()) s += ' ';
    s += e.kind == EV_KEY ? hex(e.code) : e.kind == EV_BREAK ? "break" : "?";
  }
  return s;
}

// Leaves down and repeat at the defaults of KeyRecord, which the table relies on for a single
// press. Tests of releases and repeats change them afterwards.
KeyRecord key(std::uint16_t vk, char16_t ch = 0, std::uint32_t state = 0) {
  KeyRecord k;
  k.vk = vk;
  k.ch = ch;
  k.state = state;
  return k;
}

constexpr std::uint32_t E = ENHANCED, S = SHIFT, C = LEFT_CTRL, A = LEFT_ALT;

// In codes the high byte is the scan code and the low byte the character: 1E61 is scan code 1E
// with 61h, the letter a. Keys without a character have 00 in the low byte, and so do the keys
// pressed with Alt here.
struct Case {
  const char* what;
  KeyRecord record;
  const char* codes;
};

// Some rows fix choices that are easy to break. Right Alt with left Ctrl and a character is AltGr:
// the @ typed on Q gives 0340, the scan code of the US key that has @, not of Q. Characters no US
// key has, such as e acute, get scan code 00. The cursor keys give the same code with or without
// ENHANCED while Num Lock is off. Ctrl+H and Backspace share the character 08 and differ only in
// the scan code.
const Case cases[] = {
    {"F1", key(0x70), "3B00"},
    {"Shift+F1", key(0x70, 0, S), "5400"},
    {"Ctrl+F1", key(0x70, 0, C), "5E00"},
    {"Alt+F1", key(0x70, 0, A), "6800"},
    {"F10", key(0x79), "4400"},
    {"Shift+F9", key(0x78, 0, S), "5C00"},
    {"Alt+F10", key(0x79, 0, RIGHT_ALT), "7100"},
    {"F11", key(0x7A), "8500"},
    {"Ctrl+F12", key(0x7B, 0, RIGHT_CTRL), "8A00"},
    {"Up", key(0x26, 0, E), "4800"},
    {"Down", key(0x28, 0, E), "5000"},
    {"Left", key(0x25, 0, E), "4B00"},
    {"Right", key(0x27, 0, E), "4D00"},
    {"Home", key(0x24, 0, E), "4700"},
    {"End", key(0x23, 0, E), "4F00"},
    {"PgUp", key(0x21, 0, E), "4900"},
    {"PgDn", key(0x22, 0, E), "5100"},
    {"Ins", key(0x2D, 0, E), "5200"},
    {"Del", key(0x2E, 0, E), "5300"},
    {"Ctrl+Home", key(0x24, 0, E | C), "7700"},
    {"Ctrl+End", key(0x23, 0, E | C), "7500"},
    {"Ctrl+Left", key(0x25, 0, E | C), "7300"},
    {"Ctrl+Right", key(0x27, 0, E | RIGHT_CTRL), "7400"},
    {"keypad Home, Num Lock off", key(0x24), "4700"},
    {"Esc", key(0x1B, 0x1B), "011B"},
    {"Enter", key(0x0D, '\r'), "1C0D"},
    {"keypad Enter", key(0x0D, '\r', E), "1C0D"},
    {"Ctrl+Enter", key(0x0D, '\n', C), "1C0A"},
    {"Backspace", key(0x08, 0x08), "0E08"},
    {"Tab", key(0x09, '\t'), "0F09"},
    {"Shift+Tab", key(0x09, '\t', S), "0F00"},
    {"a", key('A', 'a'), "1E61"},
    {"Shift+a", key('A', 'A', S), "1E41"},
    {"Caps Lock a", key('A', 'A', CAPS_LOCK), "1E41"},
    {"1", key('1', '1'), "0231"},
    {"space", key(' ', ' '), "3920"},
    {"Alt+F", key('F', 'f', A), "2100"},
    {"Alt+F without a character", key('F', 0, A), "2100"},
    {"Alt+Shift+F", key('F', 'F', A | S), "2100"},
    {"Alt+X, right Alt", key('X', 'x', RIGHT_ALT), "2D00"},
    {"Alt+1", key('1', '1', A), "7800"},
    {"Alt+-", key(0xBD, '-', A), "8200"},
    {"Ctrl+A", key('A', 0x01, C), "1E01"},
    {"Ctrl+H is not Backspace", key('H', 0x08, C), "2308"},
    {"Ctrl+Z", key('Z', 0x1A, RIGHT_CTRL), "2C1A"},
    {"Ctrl+C", key('C', 0x03, C), "break"},
    {"AltGr+Q on a German keyboard", key('Q', '@', RIGHT_ALT | LEFT_CTRL), "0340"},
    {"e acute", key('2', u'\u00e9'), "0082"},
    {"u umlaut", key(0xBA, u'\u00fc'), "0081"},
    {"a character past the code page", key('A', u'\u20ac'), ""},
    {"keypad 5, Num Lock on", key(0x65, '5', NUM_LOCK), "4C35"},
    {"keypad *", key(0x6A, '*'), "372A"},
    {"keypad /", key(0x6F, '/', E), "352F"},
    {"Shift alone", key(0x10, 0, S), ""},
    {"Ctrl alone", key(0x11, 0, C), ""},
    {"the Windows key", key(0x5B), ""},
};

}  // namespace

TEST(ConsoleInput, KeysGiveThePcCodesOfTheUnixTerminal) {
  for (const auto& c : cases) EXPECT_EQ(keys({c.record}), c.codes) << c.what;
}

TEST(ConsoleInput, KeysLetGoAndRepeats) {
  KeyRecord up = key('A', 'a');
  // The record still carries its character, so only down tells it from a press; without that check
  // each key would type twice.
  up.down = false;
  EXPECT_EQ(keys({up}), "");
  KeyRecord held = key(0x28, 0, E);
  held.repeat = 3;
  EXPECT_EQ(keys({held}), "5000 5000 5000");
}

TEST(ConsoleInput, AltAndTheKeypadTypeACharacterByNumber) {
  // Alt+1, 3, 0: the digits give nothing; the character comes with Alt let go.
  KeyRecord alt_up = key(0x12, u'\u00e9');
  // The one release here that gives an event: the finished character comes in the record of the
  // Alt key going up.
  alt_up.down = false;
  // The third key is the keypad's 0 as it comes with Num Lock off. It has the same key number as
  // Ins and is known as a digit only by the missing ENHANCED. Number 130 is 82h, the code
  // expected.
  EXPECT_EQ(keys({key(0x61, 0, A), key(0x63, 0, A), key(0x2D, 0, A), alt_up}), "0082");
  // The grey cursor block with Alt keeps its own codes.
  EXPECT_EQ(keys({key(0x26, 0, A | E)}), "9800");
}

TEST(ConsoleInput, ShiftStateOfKeys) {
  std::vector<Event> out;
  translate_key(key(0x70, 0, S), out);
  translate_key(key(0x25, 0, E | C), out);
  translate_key(key('F', 'f', A), out);
  translate_key(key('Q', '@', RIGHT_ALT | LEFT_CTRL), out);
  ASSERT_EQ(out.size(), 4u);
  // Shift is 02, Ctrl 04 and Alt 08, whichever side of the keyboard the key is on.
  EXPECT_EQ(out[0].shift, 0x02);
  EXPECT_EQ(out[1].shift, 0x04);
  EXPECT_EQ(out[2].shift, 0x08);
  EXPECT_EQ(out[3].shift, 0);  // AltGr typed a character, no Ctrl or Alt for the program
}

TEST(ConsoleInput, MouseButtonsBecomePressesAndReleases) {
  // A record says which buttons are down, not which one changed, so the tracker has to remember
  // the last state. One tracker must therefore see all the records in order.
  MouseTracker t;
  std::vector<Event> out;
  auto mouse = [&](int row, int col, std::uint32_t buttons, std::uint32_t flags = 0) {
    MouseRecord m;
    m.row = row;
    m.col = col;
    m.buttons = buttons;
    m.flags = flags;
    t.translate(m, out);
  };
  mouse(3, 4, 0, MOVED);                    // moving without a button: nothing
  mouse(3, 5, LEFT_BUTTON);                 // press
  mouse(3, 6, LEFT_BUTTON, MOVED);          // drag to another cell
  mouse(3, 6, LEFT_BUTTON, MOVED);          // within the same cell: nothing
  mouse(3, 6, 0);                           // release
  mouse(7, 1, LEFT_BUTTON, CLICKED_TWICE);  // the second click of a double click
  // The left button is still down from the record before, so only the right one counts as a press.
  mouse(7, 1, LEFT_BUTTON | RIGHT_BUTTON);
  // Both buttons go up in one record, which gives two events, the left one first.
  mouse(7, 1, 0);
  mouse(7, 1, 0x00780000, WHEELED);  // the wheel: nothing
  std::vector<std::string> got;
  for (const auto& e : out)
    got.push_back(std::to_string(e.code) + "@" + std::to_string(e.row) + "," + std::to_string(e.col));
  // Code -1 is a move with a button held, -2 and -3 are the left button's press and release, -4
  // and -5 the right one's. The nine records give seven events: three give none and the double
  // release gives two.
  const std::vector<std::string> want = {"-2@3,5", "-1@3,6", "-3@3,6", "-2@7,1", "-4@7,1", "-3@7,1", "-5@7,1"};
  EXPECT_EQ(got, want);
  // The wheel record came last with a nonzero button field, which must not be kept as buttons held
  // down.
  EXPECT_EQ(t.buttons(), 0);
}
