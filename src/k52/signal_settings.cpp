// The signalling settings: ANI, DTMF, the ten DTMF memories and the ten
// paging codes, in the form the Sub CPU chooses: three digits and a DEC
// flag ("123 DEC"), or a tone group and two tones ("MOTOROLA  1, 330.5,
// 349.0"). Codes are written without their "-" tail.
#include <cstring>

#include "k52/sections.h"
#include "k52/values.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

namespace k52 {

namespace {

constexpr Who D = Who::dealer;
// The lambdas below hold pointers or indexes into this one object, so each call reads and writes
// its present contents, not a copy from when the setting was built.
SignalParams& sp = signal_params;

std::string digits_allowed(std::size_t max) {
  return "up to " + std::to_string(max) + " of 0-9, A-D, * and #; - for none";
}

// Presence is worked out on each call, so a setting comes and goes when the tone form changes,
// without the list being rebuilt.
Setting only_in(Setting s, bool two_tone) {
  s.present = [two_tone] { return two_tone_form() == two_tone; };
  return s;
}

// A code of up to 15 digits, "-" filling the rest of its 15 places.
Setting code_setting(std::string key, std::string label, char* code) {
  Setting s("signalling", std::move(key), std::move(label), D);
  s.show = [code] {
    const int n = code_length(code, CODE_CHARS);
    return n ? std::string(code, n) : std::string("-");
  };
  // The digits are compared after code_digits has upper-cased them, so "12a" names a stored "12A".
  s.holds = [code](const std::string& text) {
    std::string d;
    return code_digits(text, CODE_CHARS, d) && d == std::string(code, code_length(code, CODE_CHARS));
  };
  s.set = [code](const std::string& text, std::string& why) {
    std::string d;
    if (!code_digits(text, CODE_CHARS, d)) {
      why = digits_allowed(CODE_CHARS);
      return false;
    }
    // The text is checked before this point, so a refused one leaves the code as it was. The fill
    // must come before the copy: "123" becomes 123 and twelve "-", and "-" gives fifteen. The
    // buffer needs CODE_CHARS + 1 bytes for the closing zero.
    std::memset(code, '-', CODE_CHARS);
    std::memcpy(code, d.data(), d.size());
    code[CODE_CHARS] = '\0';
    return true;
  };
  s.valid = [](std::string&) { return true; };  // any nibble is a digit
  return s;
}

// Paging form: three digits or none, and the DEC flag of a code that has
// them ("123 DEC").
bool page_code(const std::string& text, std::string& digits, bool& dec) {
  std::string t = trim(text);
  // The size must exceed 3 so that the flag never stands without something before it: "123 DEC"
  // splits into "123" and the flag, while "DEC" alone goes on as digits and fails at its E.
  dec = t.size() > 3 && loose(t.substr(t.size() - 3)) == "dec";
  if (dec) t = trim(t.substr(0, t.size() - 3));
  // No digits with the flag ("- DEC") is refused, and so is any length other than none or three.
  return code_digits(t, PAGE_CODE_CHARS, digits) && (digits.empty() ? !dec : digits.size() == PAGE_CODE_CHARS);
}

Setting page_code_setting(int i) {
  // The key counts from 1 to 10 but the label wraps at ten: i = 9 gives page_10 and "PAGE 0".
  Setting s("signalling", "page_" + std::to_string(i + 1), "PAGE " + std::to_string((i + 1) % 10), D);
  s.show = [i] {
    if (sp.page_codes[i][0] == '-') return std::string("-");
    return std::string(reinterpret_cast<const char*>(sp.page_codes[i]), PAGE_CODE_CHARS) + (sp.page_dec[i] ? " DEC" : "");
  };
  s.holds = [i](const std::string& text) {
    std::string d;
    bool dec = false;
    const bool empty = sp.page_codes[i][0] == '-';
    // An empty code matches "-" whatever its stored DEC flag says. Otherwise the row is read as a
    // C string, so it relies on a zero after its digits.
    return page_code(text, d, dec) && (empty ? d.empty() : d == reinterpret_cast<const char*>(sp.page_codes[i]) &&
                                                              dec == (sp.page_dec[i] != 0));
  };
  s.set = [i](const std::string& text, std::string& why) {
    std::string d;
    bool dec = false;
    if (!page_code(text, d, dec)) {
      why = "three of 0-9, A-D, * and #, with DEC after them or not; - for none";
      return false;
    }
    std::memcpy(sp.page_codes[i], d.empty() ? "---" : d.c_str(), PAGE_CODE_SIZE);
    sp.page_dec[i] = dec ? 1 : 0;
    return true;
  };
  s.valid = [](std::string&) { return true; };
  return only_in(std::move(s), false);
}

// Two-tone form: a group and two tones of its table, or OFF.
std::string group_name(int g) { return trim(group_text(g, TONE_STANDARD)); }

// Writes tone only when it returns true. For USER_GROUP the text is the tone number itself; for
// other groups it is an entry of the table, and its index is stored.
bool find_tone(int group, const std::string& text, unsigned char& tone) {
  if (group == USER_GROUP) {
    long v = 0;
    if (!parse_whole(text, "", v) || v < 0 || v > USER_TONE_MAX) return false;
    tone = static_cast<unsigned char>(v);
    return true;
  }
  const std::span<const char* const> t = tone_table(group);
  // Both limits are needed: the group may offer fewer tones than its table holds, and the index
  // must stay inside the span.
  for (int k = 0; k < tones_offered(group) && k < static_cast<int>(t.size()); ++k)
    if (loose(t[k]) == loose(text)) {
      tone = static_cast<unsigned char>(k);
      return true;
    }
  return false;
}

Setting two_tone_setting(int i) {
  // The key counts from 1 and the label from 0, so two_tone_1 is "2 Tone code 0". No holds is
  // given, so names_current compares with the shown text, ignoring blanks and case.
  Setting s("signalling", "two_tone_" + std::to_string(i + 1), "2 Tone code " + std::to_string(i), D);
  // These are the same bytes page_code_setting(i) uses, here read as group, first and second tone.
  // Setting one form therefore overwrites the other.
  unsigned char* e = sp.page_codes[i];
  s.show = [e] {
    const int g = e[TT_GROUP];
    if (g == NO_GROUP || g > USER_GROUP) return std::string("OFF");
    return group_name(g) + ", " + trim(tone_text(g, e[TT_FIRST])) + ", " + trim(tone_text(g, e[TT_SECOND]));
  };
  s.set = [e](const std::string& text, std::string& why) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // "A, 330.5, 349.0" gives three parts and "OFF" one. The push after the loop adds the last
    // piece, even an empty one, so parts[0] exists for any text.
    for (std::size_t comma; (comma = text.find(',', at)) != std::string::npos; at = comma + 1)
      parts.push_back(trim(text.substr(at, comma - at)));
    parts.push_back(trim(text.substr(at)));
    // Stays -1 when no name matches, which the test g <= NO_GROUP below turns away along with OFF
    // followed by tones.
    int g = -1;
    for (int k = 0; k <= USER_GROUP; ++k)
      if (loose(parts[0]) == loose(group_name(k))) g = k;
    if (g == NO_GROUP && parts.size() == 1) {
      // Only the group byte changes; the two tone bytes keep their old values.
      e[TT_GROUP] = NO_GROUP;
      return true;
    }
    unsigned char first = 0, second = 0;
    if (g <= NO_GROUP || parts.size() != 3 || !find_tone(g, parts[1], first) || !find_tone(g, parts[2], second)) {
      why = "OFF, or a group (";
      for (int k = 1; k <= USER_GROUP; ++k) why += (k > 1 ? ", " : "") + group_name(k);
      why += ") and two tones of its table (USER: tone numbers 0 to 240), separated by commas";
      return false;
    }
    // Stored only after both tones were found, so a bad second tone does not leave a half-changed
    // code.
    e[TT_GROUP] = static_cast<unsigned char>(g);
    e[TT_FIRST] = first;
    e[TT_SECOND] = second;
    return true;
  };
  s.valid = [e](std::string& why) {
    const int g = e[TT_GROUP];
    // A group byte past USER_GROUP is accepted because show gives it as OFF. USER tones are not
    // checked against a table.
    if (g == NO_GROUP || g > USER_GROUP || g == USER_GROUP) return true;
    if (e[TT_FIRST] < tones_offered(g) && e[TT_SECOND] < tones_offered(g)) return true;
    why = "two tones of the group's table";
    return false;
  };
  return only_in(std::move(s), true);
}

Setting listed(const char* key, const char* label, std::int16_t* field, ValueList list) {
  return list_setting("signalling", key, label, D, field, list);
}

}  // namespace

void add_signal_settings(std::vector<Setting>& out) {
  out.push_back(listed("ani_transmit", "ANI Transmit", &sp.ani_transmit, ani_tx));
  out.push_back(listed("ani_delay_time", "ANI Delay", &sp.ani_delay_time, ani_delay));
  out.push_back(listed("ani_speed_time", "ANI Speed", &sp.ani_speed_time, ani_speed));
  out.push_back(code_setting("ani_code", "ANI Code", sp.ani_code));
  out.push_back(listed("dtmf_speed_time", "DTMF Speed", &sp.dtmf_speed_time, dtmf_speed));
  out.push_back(only_in(listed("dtmf_delay_time", "Delay Time", &sp.dtmf_delay_time, dtmf_delay), false));
  out.push_back(only_in(listed("answer_back", "Answer Back", &sp.answer_back, off_on), false));
  out.push_back(listed("call_times", "Call Times", &sp.call_times, dtmf_call));
  out.push_back(listed("ad_keys", "DTMF A to D Keys", &sp.ad_keys, endis_str));
  out.push_back(only_in(listed("auto_reset", "Auto Reset", &sp.auto_reset, off_on), true));
  out.push_back(only_in(listed("group_call_mode", "Group Call", &sp.group_call_mode, group_call), true));
  for (int i = 0; i < DTMF_CODES; ++i)
    out.push_back(code_setting("dtmf_" + std::to_string(i + 1), "DTMF " + std::to_string(i + 1), sp.dtmf_codes[i]));
  // Each slot yields two settings over the same bytes, and only_in lets just one of them be
  // present at a time.
  for (int i = 0; i < PAGE_CODES; ++i) {
    out.push_back(page_code_setting(i));
    out.push_back(two_tone_setting(i));
  }
}

}  // namespace k52
