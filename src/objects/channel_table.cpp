// The groups and the channels: one record per group (its channel count and
// flag) and one per channel of the memory with a field for every column of
// the channel grid and the list editors (clock shifts, KORA). The command
// line takes a frequency only inside the band and on one of the two step
// grids; the grid puts a typed one there. Either way it then goes through
// the grid's rule (clock shift, the split, the fine-tuning data).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "image/option.h"
#include "objects/field_rows.h"
#include "objects/rules.h"
#include "objects/tables.h"
#include "signalling/signal.h"

namespace {

// The position of a text is the value kept in group_flag (0, 1, 2), so a new order would give
// stored flags another meaning.
constexpr const char* flag_texts[] = {"-", "PRI", "ZEK"};
// The position is the value of tone_type; the tone functions below test for 1 and 2 by number and
// must change along with this order.
constexpr const char* tone_types[] = {"none", "CTCSS", "DCS"};
constexpr const char* tick_words[] = {"no", "yes"};

// Records count from 1 and the array from 0, so s.record() must be at least 1.
Channel& ch(const SettingRef& s) { return channels.chan[s.record() - 1]; }

// ------------------------------------------------------------------ groups

std::string count_text(const SettingRef& s) { return std::to_string(channels.group_count[s.record() - 1]); }

// Tests this one count against the capacity, not the sum of the groups. A sum that is too large is
// therefore accepted here and reported by count_valid(), which lets channels move from one group
// to another in two steps, in either order.
bool set_count(const SettingRef& s, std::string_view text, std::string& why) {
  long v = 0;
  if (!parse_whole(text, "", v) || v < 0 || v > channel_capacity()) {
    why = "0 to " + std::to_string(channel_capacity()) + " (all groups together at most that)";
    return false;
  }
  channels.group_count[s.record() - 1] = static_cast<signed char>(v);
  // A group just emptied loses PRI or ZEK here; left in place, the flag would still be there for
  // flag_valid() to judge.
  if (v == 0) channels.group_flag[s.record() - 1] = 0;
  recount_groups();
  return true;
}

bool holds_count(const SettingRef& s, std::string_view text) {
  long v = 0;
  return parse_whole(text, "", v) && v == channels.group_count[s.record() - 1];
}

// The total is shared, so when it is 0 or above the capacity this fails for whichever group is
// asked, not just for the one changed last.
bool count_valid(const SettingRef& s, std::string& why) {
  const int c = channels.group_count[s.record() - 1];
  if (c >= 0 && total_chans <= channel_capacity() && total_chans > 0) return true;
  why = "all groups together 1 to " + std::to_string(channel_capacity()) + " channels";
  return false;
}

// "ZEK" only with the trunk board; a group without channels has no flag.
bool flag_allowed(int group, int f) { return group_flag_allowed(group - 1, f); }

std::string flag_text(const SettingRef& s) {
  return trim(ValueList(flag_texts).text(channels.group_flag[s.record() - 1]));
}

// A flag that is not allowed is passed over before its text is compared, so "ZEK" without the
// trunk board is refused just like an unknown word, and why lists the texts for this group. On
// refusal the old flag stays.
bool set_flag(const SettingRef& s, std::string_view text, std::string& why) {
  for (int f = 0; f < std::ssize(flag_texts); ++f)
    if (flag_allowed(s.record(), f) && loose(flag_texts[f]) == loose(text)) {
      channels.group_flag[s.record() - 1] = f;
      return true;
    }
  why = list_texts(s.row(), s.record());
  return false;
}

bool flag_valid(const SettingRef& s, std::string& why) {
  const int f = channels.group_flag[s.record() - 1];
  // The range comes first: a stored 3 is no entry of flag_texts. The second test is needed even
  // for a flag set_flag() took, because what is allowed depends on more than the flag itself.
  if (ValueList(flag_texts).holds(f) && flag_allowed(s.record(), f)) return true;
  why = list_texts(s.row(), s.record());
  return false;
}

constexpr Custom count_value{count_text, set_count, holds_count, count_valid};
constexpr Custom flag_value{flag_text, set_flag, nullptr, flag_valid};

constexpr Setting group_rows[] = {
    {.key = "count", .label = "channels", .kind = Kind::CUSTOM, .custom = &count_value},
    {.key = "flag",
     .label = "PRI/ZEK",
     .kind = Kind::CUSTOM,
     .custom = &flag_value,
     .list = flag_texts,
     .allowed = flag_allowed},
};

// ---------------------------------------------------------------- channels

// Ticks of the grid ("-" and a check mark) read and write as words.
std::string_view tick_word(std::string_view text) {
  const std::string t = loose(text);
  if (t == "-") return "no";
  // The three bytes are the check mark in UTF-8.
  if (t == "\xe2\x9c\x93" || t == "x") return "yes";
  // Other words go back as the caller's own view. A view of t would dangle, since t ends with this
  // call; the literals above last as long as the program.
  return text;
}

// Channel 1 is always in use.
bool enabled_allowed(int n, int on) { return n != 1 || on == 1; }
const char* enabled_note(int n) { return n == 1 ? "channel 1 is always in use" : nullptr; }

// Returns a reference into the channel record, chosen at compile time: true gives rx_freq, false
// tx_freq.
template <bool Receive>
double& frequency_of(const SettingRef& s) {
  return Receive ? ch(s).rx_freq : ch(s).tx_freq;
}

template <bool Receive>
std::string frequency_value(const SettingRef& s) {
  return frequency_text(frequency_of<Receive>(s));
}

template <bool Receive>
bool set_frequency(const SettingRef& s, std::string_view text, std::string& why) {
  double v = 0;
  if (!parse_number(text, "MHz", v) || !in_band(v)) {
    why = band_text();
    return false;
  }
  // check_freq() changes what it is given, so it works on a copy and v stays as typed. The 1e-7
  // MHz (0.1 Hz) leaves room for floating-point error only: a difference of 1e-9 passes, one of
  // 0.001 is refused with the fitted frequency as a suggestion.
  double fitted = v;
  hardware.check_freq(&fitted);
  if (std::fabs(fitted - v) > 1e-7) {
    why = grid_text() + "; the nearest above is " + frequency_text(fitted);
    return false;
  }
  set_channel_frequency(ch(s), v, Receive);
  return true;
}

// The same frequency to the 10 Hz packs the same count.
template <bool Receive>
bool holds_frequency(const SettingRef& s, std::string_view text) {
  // 5e-6 MHz is 5 Hz, half of that 10 Hz step: with 146.52 stored, 146.520004 counts as the same
  // and 146.52001 does not.
  double v = 0;
  return parse_number(text, "MHz", v) && std::fabs(v - frequency_of<Receive>(s)) < 5e-6;
}

// Puts the stored frequency through the band and grid tests of set_frequency(), because a value
// can reach the record by other ways than that function. The record is not changed; only the copy
// is fitted.
template <bool Receive>
bool frequency_valid(const SettingRef& s, std::string& why) {
  const double v = frequency_of<Receive>(s);
  double fitted = v;
  hardware.check_freq(&fitted);
  if (in_band(v) && std::fabs(fitted - v) <= 1e-7) return true;
  why = band_text() + ", " + grid_text();
  return false;
}

// One set of functions per column. The rows below keep its address, so it has to be a constant
// that lasts as long as the program, not a temporary.
template <bool Receive>
constexpr Custom frequency_value_of{frequency_value<Receive>, set_frequency<Receive>, holds_frequency<Receive>,
                                    frequency_valid<Receive>};

// The tag holds up to eight characters of the radio's tag code; lower-case
// letters are taken as upper case.
std::string tag_value(const SettingRef& s) {
  // strnlen stops at TAG_CHARS, so a tag without a closing zero byte is not read past its
  // characters. The blanks set_tag() pads with are taken off again.
  std::string t(ch(s).tag, strnlen(ch(s).tag, TAG_CHARS));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Converts the text as set_tag() would before comparing, so "abc" matches a stored "ABC" followed
// by blanks.
bool holds_tag(const SettingRef& s, std::string_view text) {
  std::string t;
  if (!tag_text(text, t)) return false;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t == tag_value(s);
}

bool set_tag(const SettingRef& s, std::string_view text, std::string& why) {
  std::string t;
  if (!tag_text(text, t)) {
    why = tag_chars_text();
    return false;
  }
  // Pads with blanks to eight characters: "ABC" is stored with five blanks after it, and an empty
  // tag as eight blanks, which tag_value() reads back as "".
  std::snprintf(ch(s).tag, sizeof ch(s).tag, "%-8s", t.c_str());
  return true;
}

constexpr Custom tag_value_of{tag_value, set_tag, holds_tag};

// Decode and encode are entries of the CTCSS or the DCS table, as the type says.
template <bool Decode>
std::int16_t& tone_field(Channel& c, int type) {
  // A channel has a CTCSS index and a DCS index side by side, and the type picks the one in use.
  // Every type but 2 ends at the CTCSS field, so a caller has to deal with "none" first.
  if (type == 2) return Decode ? c.dcs_dec : c.dcs_enc;
  return Decode ? c.ctcss_dec : c.ctcss_enc;
}

ValueList tone_list(int type) { return type == 2 ? ValueList(dcs_tab) : ValueList(ctcss_tab); }

std::string tone_list_text(int type) {
  const ValueList list = tone_list(type);
  std::string out;
  for (int i = 0; i < list.count(); ++i) out += (i ? ", " : "") + trim(list.text(i));
  return out;
}

template <bool Decode>
std::string tone_value(const SettingRef& s) {
  const int type = ch(s).tone_type;
  // With no tone type the indexes may hold anything; they are not looked up and the text is "Off".
  return type == 1 || type == 2 ? trim(tone_list(type).text(tone_field<Decode>(ch(s), type))) : std::string("Off");
}

// The type stored in the channel decides how the text is read, so it must be set before the tones.
// With type none, "Off" succeeds without changing either index and a tone is refused; with CTCSS
// or DCS the text must be found in that table.
template <bool Decode>
bool set_tone(const SettingRef& s, std::string_view text, std::string& why) {
  const int type = ch(s).tone_type;
  if (type != 1 && type != 2) {
    if (loose(text) == "off") return true;
    why = "Off while the type is none";
    return false;
  }
  const int i = tone_index(type, text);
  // Index 0 is a real entry; only a negative result means the text was not found.
  if (i >= 0) {
    tone_field<Decode>(ch(s), type) = static_cast<std::int16_t>(i);
    return true;
  }
  why = tone_list_text(type);
  return false;
}

template <bool Decode>
bool holds_tone(const SettingRef& s, std::string_view text) {
  const int type = ch(s).tone_type;
  if (type != 1 && type != 2) return loose(text) == "off";
  return tone_index(type, text) == tone_field<Decode>(ch(s), type);
}

template <bool Decode>
bool tone_valid(const SettingRef& s, std::string& why) {
  const int type = ch(s).tone_type;
  // Type 0 passes whatever the indexes hold. A type above 2 must fail before tone_list() is asked,
  // which would take it for CTCSS and could find the index in range.
  if (type == 0 || (type <= 2 && tone_list(type).holds(tone_field<Decode>(ch(s), type)))) return true;
  why = type > 2 ? "a type of none, CTCSS or DCS" : tone_list_text(type);
  return false;
}

template <bool Decode>
constexpr Custom tone_value_of{tone_value<Decode>, set_tone<Decode>, holds_tone<Decode>, tone_valid<Decode>};

// With codes 2 and 5 defined the text is "-, 2, 5 (the codes defined in signalling)". It is built
// anew at each call because the definitions can change.
std::string codes_allowed() {
  std::string out = "-";
  for (int k = 1; k <= PAGE_CODES; ++k)
    if (code_defined(k)) out += ", " + std::to_string(k);
  return out + " (the codes defined in signalling)";
}

std::string code_value(const SettingRef& s) {
  return ch(s).sig_code ? std::to_string(ch(s).sig_code) : std::string("-");
}

// Whether the code is defined is seen once the signalling is applied too.
bool set_code(const SettingRef& s, std::string_view text, std::string& why) {
  // k starts at 0 and "-" skips the parsing, so "-" and "0" both store 0, which means no code.
  long k = 0;
  if (trim(text) != "-" && !(parse_whole(text, "", k) && k >= 0 && k <= PAGE_CODES)) {
    why = codes_allowed();
    return false;
  }
  ch(s).sig_code = static_cast<std::int16_t>(k);
  return true;
}

bool holds_code(const SettingRef& s, std::string_view text) {
  long k = 0;
  return (trim(text) == "-" && ch(s).sig_code == 0) || (parse_whole(text, "", k) && k == ch(s).sig_code);
}

// Catches a number that set_code() took because it lies within PAGE_CODES but that signalling does
// not define; 0 needs no definition.
bool code_valid(const SettingRef& s, std::string& why) {
  if (ch(s).sig_code == 0 || code_defined(ch(s).sig_code)) return true;
  why = codes_allowed();
  return false;
}

constexpr Custom code_value_of{code_value, set_code, holds_code, code_valid};

#define CHANNEL_ROW(name, field, init, bits, row) record_row(Setting{TQ58_UNPAREN row}, #name, &Channel::field),
constexpr Setting channel_rows[] = {CHANNEL_FIELDS(CHANNEL_ROW, TQ58_SKIP, TQ58_OWN_ROW)};
#undef CHANNEL_ROW

// Only the channels of the groups are the radio's.
bool channel_present(int n) { return n <= total_chans && n <= channel_capacity(); }

}  // namespace

constexpr SettingTable group_table{"groups", "group", GROUPS, group_rows};
constexpr SettingTable channel_table{"channels", "channel", MAX_CHANNELS, channel_rows, channel_present};
