// The signalling settings: ANI, DTMF, the ten DTMF memories and the ten
// paging codes, in the form the Sub CPU chooses: three digits and a DEC
// flag ("123 DEC"), or a tone group and two tones ("MOTOROLA  1, 330.5,
// 349.0"). Codes are written without their "-" tail.
#include <algorithm>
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

// The rows take addresses of its fields at compile time, so this must refer to an object of static
// storage.
SignalParams& sp = signal_params;

// The exact opposite of two_tone_form, so one of the two forms is in force at any time and the
// rows bound to the other are not present.
bool paging_form() { return !two_tone_form(); }

// ------------------------------------------------------ paging form codes

// Three digits or none, and the DEC flag of a code that has them ("123 DEC").
// 000 without DEC packs as the bytes of no code, and so reads back as none:
// the image holds it only with DEC.
bool page_code(std::string_view text, std::string& digits, bool& dec) {
  std::string t = trim(text);
  dec = t.size() > 3 && loose(t.substr(t.size() - 3)) == "dec";
  if (dec) t = trim(t.substr(0, t.size() - 3));
  if (!code_digits(t, PAGE_CODE_CHARS, digits)) return false;
  if (digits.empty()) return !dec;
  return digits.size() == PAGE_CODE_CHARS && (dec || digits != "000");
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
  // An empty entry matches only a text for none, and its DEC flag is then ignored. Otherwise code
  // and flag must both match, and the stored code is read up to its terminator.
  const bool empty = sp.page_codes[I][0] == '-';
  return page_code(text, d, dec) &&
         (empty ? d.empty() : d == reinterpret_cast<const char*>(sp.page_codes[I]) && dec == (sp.page_dec[I] != 0));
}

template <int I>
bool set_page(const SettingRef&, std::string_view text, std::string& why) {
  std::string d;
  bool dec = false;
  if (!page_code(text, d, dec)) {
    why = "three of 0-9, A-D, * and #, with DEC after them or not (000 only with DEC); - for none";
    return false;
  }
  put_page_code(I, d.empty() ? "---" : d.c_str());
  sp.page_dec[I] = dec ? 1 : 0;
  return true;
}

// The page shows the code and its DEC flag.
template <int I>
std::string page_line() {
  // Three blanks stand in for a missing DEC, so the line keeps its width of seven characters.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.3s %s", reinterpret_cast<const char*>(sp.page_codes[I]),
                sp.page_dec[I] ? "DEC" : "   ");
  return buf;
}

// No valid function is given, so SettingRef::valid accepts whatever code is held.
template <int I>
constexpr Custom page_value{page_text<I>, set_page<I>, holds_page<I>};

// -------------------------------------------------------- two-tone codes

std::string group_name(int g) { return trim(group_text(g, TONE_STANDARD)); }

// The groups a code may name in the format in force: the tone groups and
// USER in the Standard format, USER only in the User Defined format (the
// image holds raw tone numbers there, which read back as USER).
int first_group() { return sp.tone_format == TONE_USER_DEFINED ? USER_GROUP : NO_GROUP + 1; }

bool find_tone(int group, const std::string& text, unsigned char& tone) {
  if (group == USER_GROUP) {
    long v = 0;
    if (!parse_whole(text, "", v) || v < 0 || v > user_tone_limit(sp.tone_format)) return false;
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

// What a code can be in the format in force.
std::string two_tone_allowed() {
  const std::string user = "tone numbers 0 to " + std::to_string(user_tone_limit(sp.tone_format));
  if (first_group() == USER_GROUP) return "OFF, or USER and two " + user + ", separated by commas";
  std::string why = "OFF, or a group (";
  for (int k = first_group(); k <= USER_GROUP; ++k) why += (k > first_group() ? ", " : "") + group_name(k);
  return why + ") and two tones of its table (USER: " + user + "), separated by commas";
}

// A tone the picker offers or, for USER, a number the image holds as it is.
bool tone_held(int group, int tone) {
  return group == USER_GROUP ? tone <= user_tone_limit(sp.tone_format) : tone < tones_offered(group);
}

// Reads group and tones from the same entry of page_codes that holds the characters of the paging
// form. A group number beyond USER_GROUP therefore can turn up and is shown as OFF.
template <int I>
std::string two_tone_text(const SettingRef&) {
  const unsigned char* e = sp.page_codes[I];
  const int g = e[TT_GROUP];
  if (g == NO_GROUP || g > USER_GROUP) return "OFF";
  return group_name(g) + ", " + trim(tone_text(g, e[TT_FIRST])) + ", " + trim(tone_text(g, e[TT_SECOND]));
}

// A group and two tones of its table, or OFF; only what the image holds as
// given, so that the code reads back from the file as it was set.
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
  unsigned char code[TT_SECOND + 1] = {};
  code[TT_GROUP] = static_cast<unsigned char>(g);
  if (g < first_group() || parts.size() != 3 || !find_tone(g, parts[1], code[TT_FIRST]) ||
      !find_tone(g, parts[2], code[TT_SECOND]) || !packs_back(code, sp.tone_format)) {
    why = two_tone_allowed();
    return false;
  }
  std::copy(code, code + TT_SECOND + 1, e);
  return true;
}

template <int I>
bool two_tone_valid(const SettingRef&, std::string& why) {
  const unsigned char* e = sp.page_codes[I];
  const int g = e[TT_GROUP];
  if (g == NO_GROUP || g > USER_GROUP) return true;
  if (g >= first_group() && tone_held(g, e[TT_FIRST]) && tone_held(g, e[TT_SECOND])) return true;
  why = two_tone_allowed();
  return false;
}

// The third place is null, so SettingRef::holds compares the text with two_tone_text, case and
// blanks aside.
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
    return {.key = two_tone_keys[I],
            .label = two_tone_labels[I],
            .kind = Kind::CUSTOM,
            .custom = &two_tone_value<I>,
            .present = two_tone_form,
            .page_edits = false};
}

template <std::size_t... I, std::size_t... K>
constexpr auto all_rows(std::index_sequence<I...>, std::index_sequence<K...>) {
  constexpr std::size_t n = std::size(common_rows);
  // Sized for the three groups in the order they are filled. With 12 common rows, ten memories and
  // ten codes, the memories take places 12 to 21 and the code rows 22 to 41.
  std::array<Setting, n + sizeof...(I) + sizeof...(K)> out{};
  for (std::size_t i = 0; i < n; ++i) out[i] = common_rows[i];
  const Setting dtmf[] = {dtmf_row<I>()...};
  for (std::size_t i = 0; i < sizeof...(I); ++i) out[n + i] = dtmf[i];
  // The index must be a template argument, so the rows are made by expanding the pack and copied
  // by an ordinary loop afterwards.
  const Setting codes[] = {code_row<K>()...};
  for (std::size_t k = 0; k < sizeof...(K); ++k) out[n + sizeof...(I) + k] = codes[k];
  return out;
}

// Each paging code needs two rows, hence twice PAGE_CODES. The key and label arrays must have an
// entry for each index; a missing one stops the build, because the rows are computed at compile
// time.
constexpr auto rows = all_rows(std::make_index_sequence<DTMF_CODES>(), std::make_index_sequence<2 * PAGE_CODES>());

}  // namespace

// A plain section: the memories and codes are separate rows with numbered keys, not records, so
// look them up with record 0.
constexpr SettingTable signal_table{"signalling", "", 0, rows};
