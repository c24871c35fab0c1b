// The signalling settings: ANI, DTMF, the ten DTMF memories and the ten
// paging codes, in the form the Sub CPU chooses: three digits and a DEC
// flag ("123 DEC"), or a tone group and two tones ("MOTOROLA  1, 330.5,
// 349.0"). Codes are written without their "-" tail.
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "objects/field_rows.h"
#include "objects/rules.h"
#include "objects/tables.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

namespace {

SignalParams& sp = signal_params;

bool paging_form() { return !two_tone_form(); }

// ------------------------------------------------------ paging form codes

// Three digits or none, and the DEC flag of a code that has them ("123 DEC").
bool page_code(std::string_view text, std::string& digits, bool& dec) {
  std::string t = trim(text);
  dec = t.size() > 3 && loose(t.substr(t.size() - 3)) == "dec";
  if (dec) t = trim(t.substr(0, t.size() - 3));
  return code_digits(t, PAGE_CODE_CHARS, digits) && (digits.empty() ? !dec : digits.size() == PAGE_CODE_CHARS);
}

template <int I>
std::string page_text(const SettingRef&) {
  if (sp.page_codes[I][0] == '-') return "-";
  return std::string(reinterpret_cast<const char*>(sp.page_codes[I]), PAGE_CODE_CHARS) + (sp.page_dec[I] ? " DEC" : "");
}

template <int I>
bool holds_page(const SettingRef&, std::string_view text) {
  std::string d;
  bool dec = false;
  const bool empty = sp.page_codes[I][0] == '-';
  return page_code(text, d, dec) &&
         (empty ? d.empty() : d == reinterpret_cast<const char*>(sp.page_codes[I]) && dec == (sp.page_dec[I] != 0));
}

template <int I>
bool set_page(const SettingRef&, std::string_view text, std::string& why) {
  std::string d;
  bool dec = false;
  if (!page_code(text, d, dec)) {
    why = "three of 0-9, A-D, * and #, with DEC after them or not; - for none";
    return false;
  }
  put_page_code(I, d.empty() ? "---" : d.c_str());
  sp.page_dec[I] = dec ? 1 : 0;
  return true;
}

// The page shows the code and its DEC flag.
template <int I>
std::string page_line() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.3s %s", reinterpret_cast<const char*>(sp.page_codes[I]),
                sp.page_dec[I] ? "DEC" : "   ");
  return buf;
}

template <int I>
constexpr Custom page_value{page_text<I>, set_page<I>, holds_page<I>};

// -------------------------------------------------------- two-tone codes

std::string group_name(int g) { return trim(group_text(g, TONE_STANDARD)); }

bool find_tone(int group, const std::string& text, unsigned char& tone) {
  if (group == USER_GROUP) {
    long v = 0;
    if (!parse_whole(text, "", v) || v < 0 || v > USER_TONE_MAX) return false;
    tone = static_cast<unsigned char>(v);
    return true;
  }
  const std::span<const char* const> t = tone_table(group);
  for (int k = 0; k < tones_offered(group) && k < static_cast<int>(t.size()); ++k)
    if (loose(t[k]) == loose(text)) {
      tone = static_cast<unsigned char>(k);
      return true;
    }
  return false;
}

template <int I>
std::string two_tone_text(const SettingRef&) {
  const unsigned char* e = sp.page_codes[I];
  const int g = e[TT_GROUP];
  if (g == NO_GROUP || g > USER_GROUP) return "OFF";
  return group_name(g) + ", " + trim(tone_text(g, e[TT_FIRST])) + ", " + trim(tone_text(g, e[TT_SECOND]));
}

// A group and two tones of its table, or OFF.
template <int I>
bool set_two_tone(const SettingRef&, std::string_view text, std::string& why) {
  unsigned char* e = sp.page_codes[I];
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t comma; (comma = text.find(',', at)) != std::string_view::npos; at = comma + 1)
    parts.push_back(trim(text.substr(at, comma - at)));
  parts.push_back(trim(text.substr(at)));
  int g = -1;
  for (int k = 0; k <= USER_GROUP; ++k)
    if (loose(parts[0]) == loose(group_name(k))) g = k;
  if (g == NO_GROUP && parts.size() == 1) {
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
  e[TT_GROUP] = static_cast<unsigned char>(g);
  e[TT_FIRST] = first;
  e[TT_SECOND] = second;
  return true;
}

template <int I>
bool two_tone_valid(const SettingRef&, std::string& why) {
  const unsigned char* e = sp.page_codes[I];
  const int g = e[TT_GROUP];
  if (g == NO_GROUP || g > USER_GROUP || g == USER_GROUP) return true;
  if (e[TT_FIRST] < tones_offered(g) && e[TT_SECOND] < tones_offered(g)) return true;
  why = "two tones of the group's table";
  return false;
}

template <int I>
constexpr Custom two_tone_value{two_tone_text<I>, set_two_tone<I>, nullptr, two_tone_valid<I>};

// ------------------------------------------------------------ the rows

constexpr const char* dtmf_keys[] = {"dtmf_1", "dtmf_2", "dtmf_3", "dtmf_4", "dtmf_5",
                                     "dtmf_6", "dtmf_7", "dtmf_8", "dtmf_9", "dtmf_10"};
constexpr const char* dtmf_labels[] = {"DTMF  1", "DTMF  2", "DTMF  3", "DTMF  4", "DTMF  5",
                                       "DTMF  6", "DTMF  7", "DTMF  8", "DTMF  9", "DTMF 10"};
constexpr const char* dtmf_prints[] = {
    "DTMF Code  1:", "DTMF Code  2:", "DTMF Code  3:", "DTMF Code  4:", "DTMF Code  5:",
    "DTMF Code  6:", "DTMF Code  7:", "DTMF Code  8:", "DTMF Code  9:", "DTMF Code 10:"};
constexpr const char* page_keys[] = {"page_1", "page_2", "page_3", "page_4", "page_5",
                                     "page_6", "page_7", "page_8", "page_9", "page_10"};
constexpr const char* page_labels[] = {"PAGE  1", "PAGE  2", "PAGE  3", "PAGE  4", "PAGE  5",
                                       "PAGE  6", "PAGE  7", "PAGE  8", "PAGE  9", "PAGE  0"};
constexpr const char* two_tone_keys[] = {"two_tone_1", "two_tone_2", "two_tone_3", "two_tone_4", "two_tone_5",
                                         "two_tone_6", "two_tone_7", "two_tone_8", "two_tone_9", "two_tone_10"};
// Numbered as the two-tone table numbers its rows: 1 to 9, then 0.
constexpr const char* two_tone_labels[] = {"2 Tone code 1", "2 Tone code 2", "2 Tone code 3", "2 Tone code 4",
                                           "2 Tone code 5", "2 Tone code 6", "2 Tone code 7", "2 Tone code 8",
                                           "2 Tone code 9", "2 Tone code 0"};

#define SIGNAL_ROW(member, init, bits, row) field_row(Setting{TQ58_UNPAREN row}, #member, &sp.member),
constexpr Setting common_rows[] = {SIGNAL_FIELDS(SIGNAL_ROW, SIGNAL_ROW, SIGNAL_ROW, TQ58_OWN_ROW)};
#undef SIGNAL_ROW

template <std::size_t I>
constexpr Setting dtmf_row() {
  return {.key = dtmf_keys[I],
          .label = dtmf_labels[I],
          .kind = Kind::DIGITS,
          .code = sp.dtmf_codes[I],
          .code_max = CODE_CHARS,
          .page_format = "%-15.15s",
          .pages = DTMF_CODE_PAGE,
          .print = dtmf_prints[I],
          .print_format = "%15.15s"};
}

// The paging form's code and the two-tone form's code of one entry, in turn.
template <std::size_t K>
constexpr Setting code_row() {
  constexpr int I = static_cast<int>(K / 2);
  if constexpr (K % 2 == 0)
    return {.key = page_keys[I],
            .label = page_labels[I],
            .kind = Kind::CUSTOM,
            .custom = &page_value<I>,
            .present = paging_form,
            .page_value = page_line<I>,
            .pages = PAGING_PAGE};
  else
    return {.key = two_tone_keys[I], .label = two_tone_labels[I], .kind = Kind::CUSTOM,
            .custom = &two_tone_value<I>, .present = two_tone_form, .page_edits = false};
}

template <std::size_t... I, std::size_t... K>
constexpr auto all_rows(std::index_sequence<I...>, std::index_sequence<K...>) {
  constexpr std::size_t n = std::size(common_rows);
  std::array<Setting, n + sizeof...(I) + sizeof...(K)> out{};
  for (std::size_t i = 0; i < n; ++i) out[i] = common_rows[i];
  const Setting dtmf[] = {dtmf_row<I>()...};
  for (std::size_t i = 0; i < sizeof...(I); ++i) out[n + i] = dtmf[i];
  const Setting codes[] = {code_row<K>()...};
  for (std::size_t k = 0; k < sizeof...(K); ++k) out[n + sizeof...(I) + k] = codes[k];
  return out;
}

constexpr auto rows = all_rows(std::make_index_sequence<DTMF_CODES>(), std::make_index_sequence<2 * PAGE_CODES>());

}  // namespace

constexpr SettingTable signal_table{"signalling", "", 0, rows};
