#include "platform/wincon/console_input.h"

#include "platform/cp437.h"
#include "platform/keymap.h"

namespace platform::wincon {
namespace {

// Virtual-key codes of the keys below.
constexpr std::uint16_t VK_BACKSPACE = 0x08, VK_TABKEY = 0x09, VK_ENTER = 0x0D, VK_SHIFTKEY = 0x10, VK_CTRLKEY = 0x11,
                        VK_ALTKEY = 0x12, VK_CAPSLOCK = 0x14, VK_ESC = 0x1B, VK_NUMLOCK = 0x90, VK_SCROLLLOCK = 0x91;

// The keys the program knows by name.
struct NamedKey {
  std::uint16_t vk;
  TermKey key;
};

constexpr NamedKey named_keys[] = {
    {0x70, TermKey::F1},
    {0x71, TermKey::F2},
    {0x72, TermKey::F3},
    {0x73, TermKey::F4},
    {0x74, TermKey::F5},
    {0x75, TermKey::F6},
    {0x76, TermKey::F7},
    {0x77, TermKey::F8},
    {0x78, TermKey::F9},
    {0x79, TermKey::F10},
    {0x7A, TermKey::F11},
    {0x7B, TermKey::F12},
    {0x26, TermKey::UP},
    {0x28, TermKey::DOWN},
    {0x25, TermKey::LEFT},
    {0x27, TermKey::RIGHT},
    {0x24, TermKey::HOME},
    {0x23, TermKey::END},
    {0x21, TermKey::PG_UP},
    {0x22, TermKey::PG_DN},
    {0x2D, TermKey::INS},
    {0x2E, TermKey::DEL},
    {VK_ENTER, TermKey::ENTER},
    {VK_ESC, TermKey::ESC},
    {VK_BACKSPACE, TermKey::BACKSPACE},
    {VK_TABKEY, TermKey::TAB},
};

// The numeric keypad with Num Lock on: the PC codes of its characters.
struct KeypadKey {
  std::uint16_t vk;
  int code;
};

constexpr KeypadKey keypad_keys[] = {
    {0x60, 0x5230}, {0x61, 0x4F31}, {0x62, 0x5032}, {0x63, 0x5133}, {0x64, 0x4B34},
    {0x65, 0x4C35}, {0x66, 0x4D36}, {0x67, 0x4737}, {0x68, 0x4838}, {0x69, 0x4939},
    {0x6A, 0x372A}, {0x6B, 0x4E2B}, {0x6D, 0x4A2D}, {0x6E, 0x532E}, {0x6F, 0x352F},
};

// The character a key carries on the US keyboard, unshifted (0: none). The
// PC's Alt and Ctrl codes are those of the US key, whatever the layout.
char us_char(std::uint16_t vk) {
  if (vk >= 'A' && vk <= 'Z') return char(vk - 'A' + 'a');
  if ((vk >= '0' && vk <= '9') || vk == ' ') return char(vk);
  switch (vk) {
    case 0xBA:
      return ';';
    case 0xBB:
      return '=';
    case 0xBC:
      return ',';
    case 0xBD:
      return '-';
    case 0xBE:
      return '.';
    case 0xBF:
      return '/';
    case 0xC0:
      return '`';
    case 0xDB:
      return '[';
    case 0xDC:
      return '\\';
    case 0xDD:
      return ']';
    case 0xDE:
      return '\'';
    default:
      return 0;
  }
}

bool modifier_only(std::uint16_t vk) {
  return vk == VK_SHIFTKEY || vk == VK_CTRLKEY || vk == VK_ALTKEY || vk == VK_CAPSLOCK || vk == VK_NUMLOCK ||
         vk == VK_SCROLLLOCK || (vk >= 0x5B && vk <= 0x5D) ||  // Windows, menu
         (vk >= 0xA0 && vk <= 0xA5);                           // the left and right shift keys
}

// A key of the numeric keypad that types a digit with Alt held (Num Lock on
// or off): Alt and these make a character, given when Alt is let go.
bool alt_keypad_digit(const KeyRecord& k) {
  if (k.vk >= 0x60 && k.vk <= 0x69) return true;
  if (k.state & ENHANCED) return false;  // the grey cursor block
  switch (k.vk) {
    case 0x2D:
    case 0x23:
    case 0x28:
    case 0x22:
    case 0x25:
    case 0x0C:
    case 0x27:
    case 0x24:
    case 0x26:
    case 0x21:
      return true;
    default:
      return false;
  }
}

int mods_of(std::uint32_t state) {
  int mods = 0;
  if (state & SHIFT) mods |= MOD_SHIFT;
  if (state & (LEFT_CTRL | RIGHT_CTRL)) mods |= MOD_CTRL;
  if (state & (LEFT_ALT | RIGHT_ALT)) mods |= MOD_ALT;
  return mods;
}

// The code of a character typed as itself: ASCII with its US scan code, the
// rest as its code page 437 code (as the PC types it with Alt+keypad).
int typed_code(char16_t ch) {
  if (ch < 0x80) return pc_char_code(static_cast<unsigned char>(ch));
  if (ch >= 0xD800 && ch <= 0xDFFF) return 0;  // half of a character past the code page
  int cp = unicode_to_cp437(ch);
  return cp > 0 ? cp : 0;
}

// The code of a key with Ctrl (and not Alt) held.
int ctrl_code(const KeyRecord& k) {
  char us = us_char(k.vk);
  if (us >= 'a' && us <= 'z') {
    // The letter's scan code with its control character: Ctrl+H is 2308h, not Backspace.
    return (pc_char_code(static_cast<unsigned char>(us)) & 0xFF00) | (us - 'a' + 1);
  }
  if (us == '2') return pc_char_code(0);  // Ctrl+@
  if (k.ch >= 0x01 && k.ch < 0x20) return pc_char_code(static_cast<unsigned char>(k.ch));
  if (k.ch >= 0x20) return typed_code(k.ch);
  return 0;
}

Event key_event(int code, int shift) {
  Event e;
  e.kind = EV_KEY;
  e.code = code;
  e.shift = shift;
  return e;
}

}  // namespace

int shift_of(std::uint32_t state) { return shift_state(mods_of(state)); }

void translate_key(const KeyRecord& k, std::vector<Event>& out) {
  if (!k.down) {
    // Alt+keypad digits: the character comes as Alt is let go.
    if (k.vk == VK_ALTKEY && k.ch) {
      int code = typed_code(k.ch);
      if (code) out.push_back(key_event(code, 0));
    }
    return;
  }
  if (modifier_only(k.vk)) return;
  const int mods = mods_of(k.state);
  const bool ctrl = mods & MOD_CTRL, alt = mods & MOD_ALT;
  int code = 0;
  int shift = shift_state(mods);

  if (alt && alt_keypad_digit(k)) return;  // part of a character typed by number
  for (const auto& n : named_keys)
    if (n.vk == k.vk) code = pc_code(n.key, mods);
  if (!code) {
    for (const auto& p : keypad_keys)
      if (p.vk == k.vk && k.ch) code = p.code;
  }
  if (!code) {
    if (ctrl && alt && k.ch >= 0x20) {
      // AltGr (Ctrl+Alt to Windows) typed a character of the layout.
      code = typed_code(k.ch);
      shift = shift_state(mods & MOD_SHIFT);
    } else if (ctrl && !alt && (k.ch == 0x03 || us_char(k.vk) == 'c')) {
      Event e;
      e.kind = EV_BREAK;  // Ctrl+C is the Ctrl-Break of the PC
      for (int i = 0; i < k.repeat; ++i) out.push_back(e);
      return;
    } else if (alt) {
      const char us = us_char(k.vk);
      if (us)
        code = pc_char_code(static_cast<unsigned char>(us), true);
      else if (k.ch > 0 && k.ch < 0x80)
        code = pc_char_code(static_cast<unsigned char>(k.ch), true);
    } else if (ctrl) {
      code = ctrl_code(k);
    } else if (k.ch) {
      code = typed_code(k.ch);
    }
  }
  if (!code) return;
  const int times = k.repeat < 1 ? 1 : k.repeat > 64 ? 64 : k.repeat;
  for (int i = 0; i < times; ++i) out.push_back(key_event(code, shift));
}

void MouseTracker::translate(const MouseRecord& m, std::vector<Event>& out) {
  if (m.flags & (WHEELED | H_WHEELED)) return;  // the program has no use for the wheel
  Event e;
  e.kind = EV_MOUSE;
  e.row = m.row;
  e.col = m.col;
  e.shift = shift_of(m.state);
  auto push = [&](int code) {
    e.code = code;
    out.push_back(e);
  };
  const int now = ((m.buttons & LEFT_BUTTON) ? BTN_LEFT : 0) | ((m.buttons & RIGHT_BUTTON) ? BTN_RIGHT : 0);
  const int changed = now ^ buttons_;
  if (changed & BTN_LEFT) push((now & BTN_LEFT) ? M_LEFT_PRESS : M_LEFT_RELEASE);
  if (changed & BTN_RIGHT) push((now & BTN_RIGHT) ? M_RIGHT_PRESS : M_RIGHT_RELEASE);
  // Motion counts while a button is held, once per cell (as the Unix
  // terminal reports it).
  if (!changed && now && (m.flags & MOVED) && (m.row != row_ || m.col != col_)) push(M_MOVE);
  buttons_ = now;
  row_ = m.row;
  col_ = m.col;
}

}  // namespace platform::wincon
