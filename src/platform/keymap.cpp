#include "platform/keymap.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr char ESC = 0x1B;

// The PC codes of every key a terminal reports by sequence: plain, with
// Shift, with Ctrl, with Alt.
struct PcKeyCodes {
  TermKey key;
  int plain, shift, ctrl, alt;
};

constexpr PcKeyCodes pc_keys[] = {
    {TermKey::F1, 0x3B00, 0x5400, 0x5E00, 0x6800},        {TermKey::F2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {TermKey::F3, 0x3D00, 0x5600, 0x6000, 0x6A00},        {TermKey::F4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {TermKey::F5, 0x3F00, 0x5800, 0x6200, 0x6C00},        {TermKey::F6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {TermKey::F7, 0x4100, 0x5A00, 0x6400, 0x6E00},        {TermKey::F8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {TermKey::F9, 0x4300, 0x5C00, 0x6600, 0x7000},        {TermKey::F10, 0x4400, 0x5D00, 0x6700, 0x7100},
    {TermKey::F11, 0x8500, 0x8700, 0x8900, 0x8B00},       {TermKey::F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
    {TermKey::UP, 0x4800, 0x4800, 0x8D00, 0x9800},        {TermKey::DOWN, 0x5000, 0x5000, 0x9100, 0xA000},
    {TermKey::LEFT, 0x4B00, 0x4B00, 0x7300, 0x9B00},      {TermKey::RIGHT, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {TermKey::HOME, 0x4700, 0x4700, 0x7700, 0x9700},      {TermKey::END, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {TermKey::PG_UP, 0x4900, 0x4900, 0x8400, 0x9900},     {TermKey::PG_DN, 0x5100, 0x5100, 0x7600, 0xA100},
    {TermKey::INS, 0x5200, 0x5200, 0x9200, 0xA200},       {TermKey::DEL, 0x5300, 0x5300, 0x9300, 0xA300},
    {TermKey::ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},     {TermKey::ESC, 0x011B, 0x011B, 0x011B, 0x0100},
    {TermKey::BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0E00}, {TermKey::TAB, 0x0F09, 0x0F00, 0x9400, 0xA500},
};

// The character keys of the US keyboard: scan code, scan code with Alt
// (the digit row has Alt codes of its own), unshifted and shifted character.
struct CharKey {
  int scan, alt_scan;
  char lower, upper;
};

constexpr CharKey char_keys[] = {
    {0x29, 0x29, '`', '~'},  {0x02, 0x78, '1', '!'}, {0x03, 0x79, '2', '@'}, {0x04, 0x7A, '3', '#'},
    {0x05, 0x7B, '4', '$'},  {0x06, 0x7C, '5', '%'}, {0x07, 0x7D, '6', '^'}, {0x08, 0x7E, '7', '&'},
    {0x09, 0x7F, '8', '*'},  {0x0A, 0x80, '9', '('}, {0x0B, 0x81, '0', ')'}, {0x0C, 0x82, '-', '_'},
    {0x0D, 0x83, '=', '+'},  {0x10, 0x10, 'q', 'Q'}, {0x11, 0x11, 'w', 'W'}, {0x12, 0x12, 'e', 'E'},
    {0x13, 0x13, 'r', 'R'},  {0x14, 0x14, 't', 'T'}, {0x15, 0x15, 'y', 'Y'}, {0x16, 0x16, 'u', 'U'},
    {0x17, 0x17, 'i', 'I'},  {0x18, 0x18, 'o', 'O'}, {0x19, 0x19, 'p', 'P'}, {0x1A, 0x1A, '[', '{'},
    {0x1B, 0x1B, ']', '}'},  {0x1E, 0x1E, 'a', 'A'}, {0x1F, 0x1F, 's', 'S'}, {0x20, 0x20, 'd', 'D'},
    {0x21, 0x21, 'f', 'F'},  {0x22, 0x22, 'g', 'G'}, {0x23, 0x23, 'h', 'H'}, {0x24, 0x24, 'j', 'J'},
    {0x25, 0x25, 'k', 'K'},  {0x26, 0x26, 'l', 'L'}, {0x27, 0x27, ';', ':'}, {0x28, 0x28, '\'', '"'},
    {0x2B, 0x2B, '\\', '|'}, {0x2C, 0x2C, 'z', 'Z'}, {0x2D, 0x2D, 'x', 'X'}, {0x2E, 0x2E, 'c', 'C'},
    {0x2F, 0x2F, 'v', 'V'},  {0x30, 0x30, 'b', 'B'}, {0x31, 0x31, 'n', 'N'}, {0x32, 0x32, 'm', 'M'},
    {0x33, 0x33, ',', '<'},  {0x34, 0x34, '.', '>'}, {0x35, 0x35, '/', '?'}, {0x39, 0x39, ' ', ' '},
};

const CharKey* char_key(unsigned char c) {
  for (const auto& k : char_keys)
    if (k.lower == char(c) || k.upper == char(c)) return &k;
  return nullptr;
}

// Control characters with keys of their own; the rest are Ctrl+letter.
struct ControlKey {
  unsigned char c;
  int code;
};

constexpr ControlKey control_keys[] = {
    {0x00, 0x0300}, {0x08, 0x0E08}, {0x09, 0x0F09}, {0x0A, 0x1C0A}, {0x0D, 0x1C0D}, {0x1B, 0x011B},
    {0x1C, 0x2B1C}, {0x1D, 0x1B1D}, {0x1E, 0x071E}, {0x1F, 0x0C1F}, {0x7F, 0x0E08},
};

// Sequences ending in "~" (and rxvt's "$", "^", "@"): the number before it.
struct TildeKey {
  int n;
  TermKey key;
  int mods;
};

constexpr TildeKey tilde_keys[] = {
    {1, TermKey::HOME, 0},
    {2, TermKey::INS, 0},
    {3, TermKey::DEL, 0},
    {4, TermKey::END, 0},
    {5, TermKey::PG_UP, 0},
    {6, TermKey::PG_DN, 0},
    {7, TermKey::HOME, 0},
    {8, TermKey::END, 0},
    {11, TermKey::F1, 0},
    {12, TermKey::F2, 0},
    {13, TermKey::F3, 0},
    {14, TermKey::F4, 0},
    {15, TermKey::F5, 0},
    {17, TermKey::F6, 0},
    {18, TermKey::F7, 0},
    {19, TermKey::F8, 0},
    {20, TermKey::F9, 0},
    {21, TermKey::F10, 0},
    {23, TermKey::F11, 0},
    {24, TermKey::F12, 0},
    // The Linux console and rxvt send Shift+F3..F10 as F13..F20.
    {25, TermKey::F3, MOD_SHIFT},
    {26, TermKey::F4, MOD_SHIFT},
    {28, TermKey::F5, MOD_SHIFT},
    {29, TermKey::F6, MOD_SHIFT},
    {31, TermKey::F7, MOD_SHIFT},
    {32, TermKey::F8, MOD_SHIFT},
    {33, TermKey::F9, MOD_SHIFT},
    {34, TermKey::F10, MOD_SHIFT},
};

// Sequences ending in a letter, after "ESC [" or "ESC O".
struct LetterKey {
  char final;
  TermKey key;
  int mods;
};

constexpr LetterKey letter_keys[] = {
    {'A', TermKey::UP, 0},
    {'B', TermKey::DOWN, 0},
    {'C', TermKey::RIGHT, 0},
    {'D', TermKey::LEFT, 0},
    {'H', TermKey::HOME, 0},
    {'F', TermKey::END, 0},
    {'P', TermKey::F1, 0},
    {'Q', TermKey::F2, 0},
    {'R', TermKey::F3, 0},
    {'S', TermKey::F4, 0},
    {'Z', TermKey::TAB, MOD_SHIFT},
    // rxvt: Shift+arrows after "ESC [", Ctrl+arrows after "ESC O".
    {'a', TermKey::UP, MOD_SHIFT},
    {'b', TermKey::DOWN, MOD_SHIFT},
    {'c', TermKey::RIGHT, MOD_SHIFT},
    {'d', TermKey::LEFT, MOD_SHIFT},
};

// The numeric keypad in application mode ("ESC O" + letter): PC codes.
struct KeypadKey {
  char final;
  int code;
};

constexpr KeypadKey keypad_keys[] = {
    {'M', 0x1C0D}, {'j', 0x372A}, {'k', 0x4E2B}, {'l', 0x332C}, {'m', 0x4A2D}, {'n', 0x532E},
    {'o', 0x352F}, {'p', 0x5230}, {'q', 0x4F31}, {'r', 0x5032}, {'s', 0x5133}, {'t', 0x4B34},
    {'u', 0x4C35}, {'v', 0x4D36}, {'w', 0x4737}, {'x', 0x4838}, {'y', 0x4939}, {'X', 0x0D3D},
};

Event key_event(int code, int shift) {
  Event e;
  e.kind = EV_KEY;
  e.code = code;
  e.shift = shift;
  return e;
}

void emit_key(std::vector<Event>& out, TermKey k, int mods) {
  int code = pc_code(k, mods);
  if (code) out.push_back(key_event(code, shift_state(mods)));
}

void emit_char(std::vector<Event>& out, unsigned char c, bool alt) {
  int code = pc_char_code(c, alt);
  if (!code) return;
  const CharKey* k = char_key(c);
  int shift = (k && k->upper == char(c) && k->lower != char(c)) ? shift_state(MOD_SHIFT) : 0;
  if (alt) shift |= shift_state(MOD_ALT);
  if (c < 0x20 && c != 0x1B && c != 0x0D && c != 0x09 && c != 0x08) shift |= shift_state(MOD_CTRL);
  out.push_back(key_event(code, shift));
}

// One more decimal digit of a sequence's number. A number past any that a
// terminal sends stops growing: it only has to stay out of range, and a
// stream of digits must not overflow it.
void add_digit(int& n, char digit) {
  if (n < 100000) n = n * 10 + (digit - '0');
}

// Parameters of a control sequence: numbers separated by ";", empty = 0.
std::vector<int> parse_params(std::string_view s) {
  std::vector<int> p(1, 0);
  for (char c : s) {
    if (c == ';') {
      p.push_back(0);
    } else if (c >= '0' && c <= '9') {
      add_digit(p.back(), c);
    }
  }
  return p;
}

// xterm's modifier parameter (1 + bits); 0 or 1 means none.
int mods_of(int param) { return param > 1 ? (param - 1) & 0x0F : 0; }

// The key capabilities of terminfo that name keys of the table. `named`:
// the name says which key it is. Otherwise the key is a custom that some
// terminals keep and others do not (xterm's F13 is Shift+F1, the Linux
// console's is Shift+F3).
struct TerminfoKey {
  std::string name;
  TermKey key;
  int mods;
  bool named;
};

TermKey function_key(int n) { return TermKey(int(TermKey::F1) + (n - 1) % 12); }

std::vector<TerminfoKey> make_terminfo_keys() {
  std::vector<TerminfoKey> t = {
      {"kcuu1", TermKey::UP, 0, true},       {"kcud1", TermKey::DOWN, 0, true},
      {"kcub1", TermKey::LEFT, 0, true},     {"kcuf1", TermKey::RIGHT, 0, true},
      {"khome", TermKey::HOME, 0, true},     {"kend", TermKey::END, 0, true},
      {"kpp", TermKey::PG_UP, 0, true},      {"knp", TermKey::PG_DN, 0, true},
      {"kich1", TermKey::INS, 0, true},      {"kdch1", TermKey::DEL, 0, true},
      {"kent", TermKey::ENTER, 0, true},     {"kcbt", TermKey::TAB, MOD_SHIFT, true},
      {"kri", TermKey::UP, MOD_SHIFT, true}, {"kind", TermKey::DOWN, MOD_SHIFT, true},
  };
  for (int n = 1; n <= 12; ++n) t.push_back({"kf" + std::to_string(n), function_key(n), 0, true});
  // With modifiers: "kLFT" is Shift+Left, "kLFT3" to "kLFT7" carry xterm's
  // modifier parameter (Alt, Alt+Shift, Ctrl, Ctrl+Shift, Ctrl+Alt).
  static const std::pair<const char*, TermKey> modified[] = {
      {"UP", TermKey::UP},    {"DN", TermKey::DOWN}, {"LFT", TermKey::LEFT},  {"RIT", TermKey::RIGHT},
      {"HOM", TermKey::HOME}, {"END", TermKey::END}, {"PRV", TermKey::PG_UP}, {"NXT", TermKey::PG_DN},
      {"IC", TermKey::INS},   {"DC", TermKey::DEL},
  };
  for (const auto& [base, key] : modified) {
    t.push_back({std::string("k") + base, key, MOD_SHIFT, true});
    for (int p = 3; p <= 7; ++p) t.push_back({std::string("k") + base + char('0' + p), key, mods_of(p), true});
  }
  // By xterm's count: F13-F24 are Shift+F1-F12, then Ctrl, Ctrl+Shift, Alt
  // and Alt+Shift (F61-F63).
  static constexpr int groups[] = {MOD_SHIFT, MOD_CTRL, MOD_CTRL | MOD_SHIFT, MOD_ALT, MOD_ALT | MOD_SHIFT};
  for (int n = 13; n <= 63; ++n) t.push_back({"kf" + std::to_string(n), function_key(n), groups[(n - 13) / 12], false});
  // The corners of the keypad, as the PC has them without Num Lock.
  t.push_back({"ka1", TermKey::HOME, 0, false});
  t.push_back({"ka3", TermKey::PG_UP, 0, false});
  t.push_back({"kc1", TermKey::END, 0, false});
  t.push_back({"kc3", TermKey::PG_DN, 0, false});
  return t;
}

const std::vector<TerminfoKey>& terminfo_keys() {
  static const std::vector<TerminfoKey> t = make_terminfo_keys();
  return t;
}

}  // namespace

int pc_code(TermKey key, int mods) {
  for (const auto& k : pc_keys) {
    if (k.key != key) continue;
    if (mods & (MOD_ALT | MOD_META)) return k.alt;
    if (mods & MOD_CTRL) return k.ctrl;
    if (mods & MOD_SHIFT) return k.shift;
    return k.plain;
  }
  return 0;
}

int pc_char_code(unsigned char c, bool alt) {
  for (const auto& k : control_keys) {
    if (k.c != c) continue;
    if (!alt) return k.code;
    // Alt with Backspace, Tab, Enter, Esc has its own codes.
    switch (c) {
      case 0x08:
      case 0x7F:
        return pc_code(TermKey::BACKSPACE, MOD_ALT);
      case 0x09:
        return pc_code(TermKey::TAB, MOD_ALT);
      case 0x0D:
        return pc_code(TermKey::ENTER, MOD_ALT);
      case 0x1B:
        return pc_code(TermKey::ESC, MOD_ALT);
      default:
        return 0;
    }
  }
  if (c >= 0x01 && c <= 0x1A) {  // Ctrl+A .. Ctrl+Z
    const CharKey* k = char_key(static_cast<unsigned char>(c + 0x60));
    return alt ? k->alt_scan << 8 : (k->scan << 8) | c;
  }
  if (c >= 0x80) return 0;
  const CharKey* k = char_key(c);
  if (!k) return 0;
  if (!alt) return (k->scan << 8) | c;
  if (c == ' ') return 0x3920;  // the PC gives Alt+Space as a plain space
  return k->alt_scan << 8;
}

int shift_state(int mods) {
  int s = 0;
  if (mods & MOD_SHIFT) s |= 0x02;
  if (mods & MOD_CTRL) s |= 0x04;
  if (mods & (MOD_ALT | MOD_META)) s |= 0x08;
  return s;
}

void InputDecoder::add_terminal_keys(const CapabilitySource& capability) {
  for (const auto& k : terminfo_keys()) {
    std::string s = capability(k.name.c_str());
    if (s.size() < 2 || s[0] != ESC) continue;
    const int code = pc_code(k.key, k.mods);
    bool taken = false;  // by a name before this one
    for (const auto& e : key_strings_) taken = taken || e.bytes == s;
    if (code == 0 || taken) continue;
    // What the sequence means without the terminal's own strings.
    InputDecoder plain;
    plain.feed(s);
    std::vector<Event> meaning;
    plain.take(meaning, true);
    if (meaning.size() == 1 && meaning[0].kind == EV_KEY && meaning[0].code == code) continue;
    if (!meaning.empty() && !k.named) continue;
    key_strings_.push_back({std::move(s), k.key, k.mods});
  }
}

InputDecoder::Parse InputDecoder::match_key_string(std::size_t& pos, std::vector<Event>& out, bool timed_out,
                                                   int extra_mods) {
  const std::string_view rest = std::string_view(buf_).substr(pos);
  const KeyString* best = nullptr;
  bool longer = false;  // what came so far begins a longer string
  for (const auto& k : key_strings_) {
    if (rest.starts_with(k.bytes)) {
      if (!best || k.bytes.size() > best->bytes.size()) best = &k;
    } else if (std::string_view(k.bytes).starts_with(rest)) {
      longer = true;
    }
  }
  if (longer && !timed_out) return Parse::NEED_MORE;
  if (!best) return Parse::INVALID;
  emit_key(out, best->key, best->mods | extra_mods);
  pos += best->bytes.size();
  return Parse::DONE;
}

void InputDecoder::take(std::vector<Event>& out, bool timed_out) {
  std::size_t pos = 0;
  while (pos < buf_.size()) {
    if (parse_one(pos, out, timed_out) == Parse::NEED_MORE) break;
  }
  buf_.erase(0, pos);
}

InputDecoder::Parse InputDecoder::parse_one(std::size_t& pos, std::vector<Event>& out, bool timed_out) {
  auto b = static_cast<unsigned char>(buf_[pos]);
  if (b == static_cast<unsigned char>(ESC)) {
    Parse r = match_key_string(pos, out, timed_out, 0);
    return r != Parse::INVALID ? r : parse_escape(pos, out, timed_out, 0);
  }
  if (b == 0x03) {  // Ctrl+C is the Ctrl-Break of the PC
    Event e;
    e.kind = EV_BREAK;
    out.push_back(e);
    ++pos;
    return Parse::DONE;
  }
  if (b >= 0x80) return parse_utf8(pos, out, timed_out);
  emit_char(out, b, false);
  ++pos;
  return Parse::DONE;
}

InputDecoder::Parse InputDecoder::parse_escape(std::size_t& pos, std::vector<Event>& out, bool timed_out,
                                               int extra_mods) {
  const std::size_t n = buf_.size();
  if (pos + 1 >= n) {
    if (!timed_out) return Parse::NEED_MORE;
    emit_key(out, TermKey::ESC, extra_mods);  // a lone Esc
    pos += 1;
    return Parse::DONE;
  }
  auto c = static_cast<unsigned char>(buf_[pos + 1]);
  if (c == '[' || c == 'O') {
    std::size_t p = pos + 2;
    if (p >= n) {
      if (!timed_out) return Parse::NEED_MORE;
      emit_char(out, c, true);  // Esc-prefixed Alt+[ or Alt+O, typed alone
      pos = p;
      return Parse::DONE;
    }
    Parse r = c == '[' ? parse_csi(p, out, extra_mods) : parse_ss3(p, out, extra_mods);
    if (r == Parse::NEED_MORE) {
      if (!timed_out) return r;
      p = n;  // a sequence cut short for good: nobody typed it, drop it
    }
    pos = p;
    return Parse::DONE;
  }
  if (c == static_cast<unsigned char>(ESC) && extra_mods == 0) {
    // Alt with a key that sends a sequence comes Esc-prefixed: ESC ESC [ A.
    std::size_t p = pos + 1;
    Parse own = match_key_string(p, out, timed_out, MOD_ALT);
    if (own == Parse::DONE) pos = p;
    if (own != Parse::INVALID) return own;
    if (pos + 2 >= n && !timed_out) return Parse::NEED_MORE;
    if (pos + 2 < n && (buf_[pos + 2] == '[' || buf_[pos + 2] == 'O')) {
      std::size_t p = pos + 1;
      Parse r = parse_escape(p, out, timed_out, MOD_ALT);
      if (r == Parse::DONE) pos = p;
      return r;
    }
    emit_key(out, TermKey::ESC, 0);  // Esc pressed twice
    pos += 1;
    return Parse::DONE;
  }
  if ((c >= 0x20 && c < 0x7F) || c == 0x7F || c == 0x08 || c == 0x09 || c == 0x0D ||
      (c >= 0x01 && c <= 0x1A && c != 0x03)) {
    emit_char(out, c, true);
    pos += 2;
    return Parse::DONE;
  }
  emit_key(out, TermKey::ESC, 0);
  pos += 1;
  return Parse::DONE;
}

InputDecoder::Parse InputDecoder::parse_csi(std::size_t& pos, std::vector<Event>& out, int extra_mods) {
  const std::size_t n = buf_.size();
  if (buf_[pos] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    if (pos + 1 >= n) return Parse::NEED_MORE;
    char f = buf_[pos + 1];
    if (f >= 'A' && f <= 'E') emit_key(out, TermKey(int(TermKey::F1) + (f - 'A')), extra_mods);
    pos += 2;
    return Parse::DONE;
  }
  if (buf_[pos] == 'M') return parse_x10_mouse(++pos, out);

  // ESC [ parameters intermediates final
  std::size_t p = pos;
  while (p < n && buf_[p] >= 0x30 && buf_[p] <= 0x3F) ++p;
  std::size_t params_end = p;
  // rxvt ends modified keys with "$", "^" or "@" instead of "~".
  if (p < n && (buf_[p] == '$' || buf_[p] == '^' || buf_[p] == '@') && params_end > pos) {
    // taken as the final byte below
  } else {
    while (p < n && buf_[p] >= 0x20 && buf_[p] <= 0x2F) ++p;
  }
  if (p >= n) return Parse::NEED_MORE;
  auto f = static_cast<unsigned char>(buf_[p]);
  bool rxvt_final = f == '$' || f == '^' || f == '@';
  if (!rxvt_final && (f < 0x40 || f > 0x7E)) {
    pos = p;  // broken sequence: drop it, keep the byte that broke it
    return Parse::DONE;
  }
  std::string_view params(buf_.data() + pos, params_end - pos);
  pos = p + 1;

  if (!params.empty() && params[0] == '<') {  // SGR mouse: ESC [ < b ; x ; y M/m
    if (f != 'M' && f != 'm') return Parse::DONE;
    auto v = parse_params(params.substr(1));
    if (v.size() >= 3) mouse(v[0], v[1], v[2], f == 'm', true, out);
    return Parse::DONE;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';'))
    return Parse::DONE;  // replies to queries and other private sequences
  auto v = parse_params(params);

  if (f == '~' || rxvt_final) {
    int mods = extra_mods | (v.size() > 1 ? mods_of(v[1]) : 0);
    if (f == '$') mods |= MOD_SHIFT;
    if (f == '^') mods |= MOD_CTRL;
    if (f == '@') mods |= MOD_CTRL | MOD_SHIFT;
    for (const auto& k : tilde_keys)
      if (k.n == v[0]) emit_key(out, k.key, k.mods | mods);
    return Parse::DONE;
  }
  if (f == 'M' && v.size() >= 3) {  // urxvt mouse: ESC [ b ; x ; y M
    mouse(v[0] - 32, v[1], v[2], false, false, out);
    return Parse::DONE;
  }
  for (const auto& k : letter_keys) {
    if (k.final != char(f)) continue;
    int mods = extra_mods | k.mods | (v.size() > 1 ? mods_of(v[1]) : 0);
    emit_key(out, k.key, mods);
  }
  return Parse::DONE;
}

InputDecoder::Parse InputDecoder::parse_ss3(std::size_t& pos, std::vector<Event>& out, int extra_mods) {
  // ESC O [modifier digit] final; older xterms put the modifier here.
  const std::size_t n = buf_.size();
  std::size_t p = pos;
  int mod_param = 0;
  while (p < n && buf_[p] >= '0' && buf_[p] <= '9') add_digit(mod_param, buf_[p++]);
  if (p >= n) return Parse::NEED_MORE;
  char f = buf_[p];
  if (f < 0x40 || f > 0x7E) {
    pos = p;  // broken sequence: drop it, keep the byte that broke it
    return Parse::DONE;
  }
  pos = p + 1;
  int mods = extra_mods | mods_of(mod_param);
  for (const auto& k : keypad_keys) {
    if (k.final == f) {
      out.push_back(key_event(k.code, shift_state(mods)));
      return Parse::DONE;
    }
  }
  if (f >= 'a' && f <= 'd') {  // rxvt: Ctrl+arrows
    static constexpr TermKey arrows[] = {TermKey::UP, TermKey::DOWN, TermKey::RIGHT, TermKey::LEFT};
    emit_key(out, arrows[f - 'a'], mods | MOD_CTRL);
    return Parse::DONE;
  }
  for (const auto& k : letter_keys)
    if (k.final == f && f >= 'A' && f <= 'Y') emit_key(out, k.key, mods | k.mods);
  return Parse::DONE;
}

InputDecoder::Parse InputDecoder::parse_x10_mouse(std::size_t& pos, std::vector<Event>& out) {
  // ESC [ M b x y, each byte offset by 32; pos is just after the M.
  if (pos + 3 > buf_.size()) return Parse::NEED_MORE;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(buf_[pos + i]) - 32; };
  mouse(at(0), at(1), at(2), false, false, out);
  pos += 3;
  return Parse::DONE;
}

InputDecoder::Parse InputDecoder::parse_utf8(std::size_t& pos, std::vector<Event>& out, bool timed_out) {
  auto b = static_cast<unsigned char>(buf_[pos]);
  int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  char32_t u = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
  bool valid = len > 0;
  for (int i = 1; valid && i < len; ++i) {
    if (pos + i >= buf_.size()) {
      if (!timed_out) return Parse::NEED_MORE;
      valid = false;
      break;
    }
    auto c = static_cast<unsigned char>(buf_[pos + i]);
    if ((c & 0xC0) != 0x80) valid = false;
    u = (u << 6) | (c & 0x3F);
  }
  if (!valid) {
    // Not UTF-8: a terminal that sets the top bit for Alt (8-bit meta).
    auto c = static_cast<unsigned char>(b & 0x7F);
    if (c >= 0x20 || c == 0x08 || c == 0x09 || c == 0x0D) emit_char(out, c, true);
    pos += 1;
    return Parse::DONE;
  }
  int cp = unicode_to_cp437(u);
  if (cp > 0) out.push_back(key_event(cp, 0));  // a character the PC types with Alt+keypad
  pos += len;
  return Parse::DONE;
}

void InputDecoder::mouse(int b, int col1, int row1, bool release, bool sgr, std::vector<Event>& out) {
  if (b < 0 || col1 < 1 || row1 < 1) return;
  Event e;
  e.kind = EV_MOUSE;
  e.row = row1 - 1;
  e.col = col1 - 1;
  e.shift = shift_state(((b & 4) ? MOD_SHIFT : 0) | ((b & 8) ? MOD_ALT : 0) | ((b & 16) ? MOD_CTRL : 0));
  if (b & 64) return;  // the wheel: the program has no use for it
  int button = b & 3;
  auto push = [&](int code) {
    e.code = code;
    out.push_back(e);
  };
  if (b & 32) {
    push(M_MOVE);
  } else if (!sgr && button == 3) {  // X10 release: which button is not told
    if (buttons_ & BTN_LEFT) push(M_LEFT_RELEASE);
    if (buttons_ & BTN_RIGHT) push(M_RIGHT_RELEASE);
    buttons_ = 0;
  } else if (button == 0) {
    buttons_ = release ? buttons_ & ~BTN_LEFT : buttons_ | BTN_LEFT;
    push(release ? M_LEFT_RELEASE : M_LEFT_PRESS);
  } else if (button == 2) {
    buttons_ = release ? buttons_ & ~BTN_RIGHT : buttons_ | BTN_RIGHT;
    push(release ? M_RIGHT_RELEASE : M_RIGHT_PRESS);
  }
}

}  // namespace platform
