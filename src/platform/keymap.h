// What terminals send, translated to the PC key codes the program works
// with (BIOS scan code x 256 + character), and xterm mouse reports to mouse
// events. One table gives every key's PC codes (plain, Shift, Ctrl, Alt);
// the decoder recognises the byte sequences of xterm and its kin, the Linux
// console and rxvt, and maps them through it. The key strings of the
// terminal's own description (terminfo) are merged in at start, so that a
// terminal with unusual strings works too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"

namespace platform {

// The keys that terminals report by escape sequence, plus the few control
// keys with PC codes of their own.
enum class TermKey {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  UP,
  DOWN,
  LEFT,
  RIGHT,
  HOME,
  END,
  PG_UP,
  PG_DN,
  INS,
  DEL,
  ENTER,
  ESC,
  BACKSPACE,
  TAB,
};

// Modifier bits as xterm counts them (its parameter minus one).
enum KeyMods { MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4, MOD_META = 8 };

// PC code of a key with modifiers (Alt before Ctrl before Shift, as the PC
// keyboard gives them); 0 when the PC has no code for it.
int pc_code(TermKey key, int mods);

// PC code of an ASCII byte typed on a US keyboard: printable characters
// with their scan code, control characters as Ctrl+letter (Backspace, Tab,
// Enter and Esc with their own codes). With alt, the Alt code of the key
// that carries the character (Alt+F 0x2100, Alt+1 0x7800). 0 when none.
int pc_char_code(unsigned char c, bool alt = false);

// The keyboard shift state (Event::shift) for xterm modifier bits.
int shift_state(int mods);

// A string capability of the terminal's description by its terminfo name
// ("kcuu1", "kLFT5"); "" when the terminal has none.
using CapabilitySource = std::function<std::string(const char* name)>;

// Turns the bytes read from the terminal into events. Feed it what was
// read; take() hands out the events of all complete sequences. A sequence
// cut off at the end of what was read stays until more bytes come, or
// until the caller waited briefly and calls take() with timed_out set: a
// lone Esc byte is then the Esc key.
class InputDecoder {
 public:
  void feed(std::string_view bytes) { buf_.append(bytes); }
  void take(std::vector<Event>& out, bool timed_out = false);
  // Bytes of an unfinished sequence are waiting.
  bool incomplete() const { return !buf_.empty(); }
  // Mouse buttons held (MouseButtons bits), as the reports told.
  int buttons() const { return buttons_; }
  void reset() {
    buf_.clear();
    buttons_ = 0;
  }

  // Adds the terminal's own key strings: the cursor and editing keys, F1 to
  // F12, their Shift/Ctrl/Alt forms (kLFT5, kHOM3...), back tab and keypad
  // Enter, and the function keys past F12 (kf13 as Shift+F1 and so on, as
  // xterm counts them). A string that names its key overrides what the
  // sequence would otherwise mean, for it is what this terminal sends; a
  // key known only by custom (kf13 and up, the keypad corners) fills only
  // strings that mean nothing else (the Linux console's kf13 is Shift+F3).
  // Only strings that start with Esc are taken: a control character keeps
  // its meaning (Ctrl+H stays Backspace).
  void add_terminal_keys(const CapabilitySource& capability);

 private:
  struct KeyString {
    std::string bytes;
    TermKey key;
    int mods;
  };

  enum class Parse { DONE, NEED_MORE, INVALID };
  Parse match_key_string(std::size_t& pos, std::vector<Event>& out, bool timed_out, int extra_mods);
  Parse parse_one(std::size_t& pos, std::vector<Event>& out, bool timed_out);
  Parse parse_escape(std::size_t& pos, std::vector<Event>& out, bool timed_out, int extra_mods);
  Parse parse_csi(std::size_t& pos, std::vector<Event>& out, int extra_mods);
  Parse parse_ss3(std::size_t& pos, std::vector<Event>& out, int extra_mods);
  Parse parse_x10_mouse(std::size_t& pos, std::vector<Event>& out);
  Parse parse_utf8(std::size_t& pos, std::vector<Event>& out, bool timed_out);
  void mouse(int b, int col1, int row1, bool release, bool sgr, std::vector<Event>& out);

  std::string buf_;
  int buttons_ = 0;
  std::vector<KeyString> key_strings_;  // the terminal's own, tried first
};

}  // namespace platform
