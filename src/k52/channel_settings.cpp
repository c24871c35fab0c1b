// The groups and the channels: one record per group (its channel count and
// flag) and one per channel of the memory with a field for every column of
// the channel grid and the list editors (clock shifts, KORA). A frequency
// is taken only inside the band and on one of the two step grids, and then
// goes through what the grid does after an edit (clock shift, the split,
// the fine-tuning data).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "image/misc.h"
#include "image/option.h"
#include "k52/channel_fit.h"
#include "k52/sections.h"
#include "k52/values.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

namespace k52 {

namespace {

constexpr Who D = Who::dealer;

// Ticks of the grid ("-" and a check mark) read and write as words.
constexpr const char* tick_words[] = {"no", "yes"};
constexpr const char* flag_texts[] = {"-", "PRI", "ZEK"};
constexpr const char* tone_types[] = {"none", "CTCSS", "DCS"};

Channel& ch(int n) { return channels.chan[n - 1]; }

// total_chans and left are derived from the group counts, so this has to run after a change to
// group_count; the present check of the channel settings reads total_chans.
void recount() {
  int total = 0;
  for (int g = 0; g < GROUPS; ++g) total += channels.group_count[g];
  total_chans = static_cast<std::int16_t>(total);
  channels.left = channel_capacity() - total;
}

Setting record(Setting s, const char* kind, int n) {
  s.record = n;
  s.record_kind = kind;
  return s;
}

Setting tick(const char* key, const char* label, int n, std::int16_t Channel::*field) {
  Setting s = list_setting("channels", key, label, D, &(ch(n).*field), tick_words);
  // The list's own setter is copied out first, as the new one replaces s.set and still leaves it
  // the final word: "-" becomes "no", a check mark or "x" becomes "yes", and other text goes
  // through unchanged for the list to judge.
  auto pick = s.set;
  s.set = [pick](const std::string& text, std::string& why) {
    const std::string t = loose(text);
    if (t == "-" || t == "\xe2\x9c\x93" || t == "x") return pick(t == "-" ? "no" : "yes", why);
    return pick(text, why);
  };
  return record(std::move(s), "channel", n);
}

Setting group_count_setting(int g) {
  Setting s("groups", "count", "channels", D);
  s.show = [g] { return std::to_string(channels.group_count[g - 1]); };
  s.set = [g](const std::string& text, std::string& why) {
    long v = 0;
    // Only this group's count is bounded here; the sum is left to valid, since groups are set one
    // after another and the total may overshoot on the way. With room for 102, going from 42 and
    // 60 channels to 60 and 42 passes through 120.
    if (!parse_whole(text, "", v) || v < 0 || v > channel_capacity()) {
      why = "0 to " + std::to_string(channel_capacity()) + " (all groups together at most that)";
      return false;
    }
    channels.group_count[g - 1] = static_cast<signed char>(v);
    // A flag on an empty group would fail the check in group_flag_setting, so it goes with the
    // last channel.
    if (v == 0) channels.group_flag[g - 1] = 0;
    recount();
    return true;
  };
  s.holds = [g](const std::string& text) {
    long v = 0;
    return parse_whole(text, "", v) && v == channels.group_count[g - 1];
  };
  s.valid = [g](std::string& why) {
    const int c = channels.group_count[g - 1];
    if (c >= 0 && total_chans <= channel_capacity() && total_chans > 0) return true;
    why = "all groups together 1 to " + std::to_string(channel_capacity()) + " channels";
    return false;
  };
  return record(std::move(s), "group", g);
}

// "ZEK" only with the trunk board; a group without channels has no flag.
Setting group_flag_setting(int g) {
  // A single scratch variable shared by the flag settings of all groups, static because
  // list_setting is given its address and the setting outlives this call. It is no group's own
  // value: set copies it out right after pick has filled it, and valid loads it before in_list
  // reads it.
  static std::int16_t flag;
  Setting s = list_setting("groups", "flag", "PRI/ZEK", D, &flag, flag_texts, "",
                           [g](int f) { return f == 0 || (channels.group_count[g - 1] > 0 && (f == 1 || option.subcpu == 2)); });
  auto pick = s.set;
  auto in_list = s.valid;
  s.show = [g] { return trim(ValueList(flag_texts).text(channels.group_flag[g - 1])); };
  s.set = [g, pick](const std::string& text, std::string& why) {
    if (!pick(text, why)) return false;
    channels.group_flag[g - 1] = flag;
    return true;
  };
  s.valid = [g, in_list](std::string& why) {
    flag = static_cast<std::int16_t>(channels.group_flag[g - 1]);
    return in_list(why);
  };
  return record(std::move(s), "group", g);
}

Setting frequency(const char* key, const char* label, int n, bool receive) {
  Setting s("channels", key, label, D);
  s.show = [n, receive] { return frequency_text(receive ? ch(n).rx_freq : ch(n).tx_freq); };
  s.set = [n, receive](const std::string& text, std::string& why) {
    double v = 0;
    if (!parse_number(text, "MHz", v) || !in_band(v)) {
      why = band_text();
      return false;
    }
    // check_freq moves its argument up to the step grid, so it gets a copy and a refused value
    // leaves the channel as it was. The 1e-7 MHz (0.1 Hz) allows for rounding in the doubles. With
    // steps of 5 and 6.25 kHz, 146.521 is refused and 146.52500 named.
    double fitted = v;
    hardware.check_freq(&fitted);
    if (std::fabs(fitted - v) > 1e-7) {
      why = grid_text() + "; the nearest above is " + frequency_text(fitted);
      return false;
    }
    set_frequency(ch(n), v, receive);
    return true;
  };
  // The same frequency to the 10 Hz packs the same count.
  s.holds = [n, receive](const std::string& text) {
    // The limit of 5e-6 MHz is 5 Hz, half a count: 146.520004 still matches a stored 146.52, while
    // 146.52001 does not.
    double v = 0;
    return parse_number(text, "MHz", v) && std::fabs(v - (receive ? ch(n).rx_freq : ch(n).tx_freq)) < 5e-6;
  };
  s.valid = [n, receive](std::string& why) {
    const double v = receive ? ch(n).rx_freq : ch(n).tx_freq;
    double fitted = v;
    hardware.check_freq(&fitted);
    if (in_band(v) && std::fabs(fitted - v) <= 1e-7) return true;
    why = band_text() + ", " + grid_text();
    return false;
  };
  return record(std::move(s), "channel", n);
}

// The tag holds up to eight characters of the radio's tag code; lower-case
// letters are taken as upper case.
Setting tag_setting(int n) {
  Setting s("channels", "tag", "Alpha Tag", D);
  s.show = [n] {
    std::string t(ch(n).tag, strnlen(ch(n).tag, TAG_CHARS));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  auto shown = s.show;
  // Compares upper case and without trailing blanks, so "ab " matches a tag shown as "AB" and is
  // not written again.
  s.holds = [shown](const std::string& text) {
    std::string t;
    if (!tag_text(text, t)) return false;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t == shown();
  };
  s.set = [n](const std::string& text, std::string& why) {
    std::string t;
    if (!tag_text(text, t)) {
      why = tag_chars_text();
      return false;
    }
    std::snprintf(ch(n).tag, sizeof ch(n).tag, "%-8s", t.c_str());
    return true;
  };
  s.valid = [](std::string&) { return true; };  // unpacking gives only tag characters
  return record(std::move(s), "channel", n);
}

// The entry of the CTCSS table (the tone in Hz: "100", "100.0") or of the
// DCS table ("023", "23") a text names; -1 for none.
int tone_index(int type, const std::string& text) {
  if (loose(text) == "off") return 0;
  if (type == 2) {
    // Short codes get leading zeros, "23" to "023"; an empty text stays empty instead of turning
    // into "000".
    std::string code = trim(text);
    while (!code.empty() && code.size() < 3) code = "0" + code;
    for (int i = 1; i < DCS_CODES; ++i)
      if (code == dcs_tab[i]) return i;
    return -1;
  }
  double hz = 0;
  if (!parse_number(text, "Hz", hz)) return -1;
  // Compared as numbers within half a tenth of a hertz, so "100" and "100.0" find the same entry.
  // Entry 0 is off and was dealt with above.
  for (int i = 1; i < CTCSS_TONES; ++i)
    if (std::fabs(std::strtod(ctcss_tab[i], nullptr) - hz) < 0.05) return i;
  return -1;
}

// Decode and encode are entries of the CTCSS or the DCS table, as the type says.
Setting tone(const char* key, const char* label, int n, bool decode) {
  Setting s("channels", key, label, D);
  // Returns a reference so that set can write through it. CTCSS and DCS keep separate indexes, so
  // changing the type leaves the other table's choice in place.
  auto index = [n, decode](int type) -> std::int16_t& {
    Channel& c = ch(n);
    if (type == 2) return decode ? c.dcs_dec : c.dcs_enc;
    return decode ? c.ctcss_dec : c.ctcss_enc;
  };
  auto list = [](int type) { return type == 2 ? ValueList(dcs_tab) : ValueList(ctcss_tab); };
  s.show = [n, index, list] {
    const int type = ch(n).tone_type;
    return type == 1 || type == 2 ? trim(list(type).text(index(type))) : std::string("Off");
  };
  s.set = [n, index, list](const std::string& text, std::string& why) {
    // The type is read at each call, not when the setting is made, so a type applied just before
    // decides which table the text is looked up in.
    const int type = ch(n).tone_type;
    if (type != 1 && type != 2) {
      if (loose(text) == "off") return true;
      why = "Off while the type is none";
      return false;
    }
    const int i = tone_index(type, text);
    if (i >= 0) {
      index(type) = static_cast<std::int16_t>(i);
      return true;
    }
    why = list_texts(list(type), "", nullptr);
    return false;
  };
  s.holds = [n, index](const std::string& text) {
    const int type = ch(n).tone_type;
    if (type != 1 && type != 2) return loose(text) == "off";
    return tone_index(type, text) == index(type);
  };
  s.valid = [n, index, list](std::string& why) {
    const int type = ch(n).tone_type;
    // With type 0 the stored indexes are not looked at, so leftovers from an earlier type do not
    // count against the channel.
    if (type == 0 || list(type).holds(index(type))) return true;
    why = type > 2 ? "a type of none, CTCSS or DCS" : list_texts(list(type), "", nullptr);
    return false;
  };
  return record(std::move(s), "channel", n);
}

// A paging or two-tone code that is defined, as the grid offers them.
bool code_defined(int k) {
  if (k < 1 || k > PAGE_CODES) return false;
  const unsigned char* code = signal_params.page_codes[k - 1];
  // Each signalling form marks an undefined code its own way: two-tone by NO_GROUP in the TT_GROUP
  // byte, the other by "-" as the first character.
  return two_tone_form() ? code[TT_GROUP] != NO_GROUP : code[0] != '-';
}

std::string codes_allowed() {
  std::string out = "-";
  for (int k = 1; k <= PAGE_CODES; ++k)
    if (code_defined(k)) out += ", " + std::to_string(k);
  return out + " (the codes defined in signalling)";
}

Setting code_setting(int n) {
  Setting s("channels", "code", "PAG/2TN", D);
  s.show = [n] { return ch(n).sig_code ? std::to_string(ch(n).sig_code) : std::string("-"); };
  // Whether the code is defined is seen once the signalling is applied too.
  s.set = [n](const std::string& text, std::string& why) {
    long k = 0;
    if (trim(text) != "-" && !(parse_whole(text, "", k) && k >= 0 && k <= PAGE_CODES)) {
      why = codes_allowed();
      return false;
    }
    ch(n).sig_code = static_cast<std::int16_t>(k);
    return true;
  };
  s.holds = [n](const std::string& text) {
    long k = 0;
    return (trim(text) == "-" && ch(n).sig_code == 0) || (parse_whole(text, "", k) && k == ch(n).sig_code);
  };
  s.valid = [n](std::string& why) {
    if (ch(n).sig_code == 0 || code_defined(ch(n).sig_code)) return true;
    why = codes_allowed();
    return false;
  };
  return record(std::move(s), "channel", n);
}

Setting enabled_setting(int n) {
  Setting s = tick("enabled", "Ch#", n, &Channel::enabled);
  if (n != 1) return s;
  auto pick = s.set;
  // Channel 1 is always in use.
  s.set = [pick](const std::string& text, std::string& why) {
    if (!pick(text, why)) return false;
    if (ch(1).enabled) return true;
    // pick has already stored the "no" by now, so the field is put back to 1 and the change is
    // refused with a reason.
    ch(1).enabled = 1;
    why = "yes: channel 1 is always in use";
    return false;
  };
  return s;
}

template <std::size_t N>
Setting field(const char* key, const char* label, int n, std::int16_t Channel::*f, const char* const (&list)[N]) {
  return record(list_setting("channels", key, label, D, &(ch(n).*f), list), "channel", n);
}

}  // namespace

// The order of the list matters, since apply_values sets the values in it. Groups come first:
// their counts make up total_chans, which decides whether a channel is present, so one run can
// enlarge a group and fill the new channels.
void add_channel_settings(std::vector<Setting>& out) {
  for (int g = 1; g <= GROUPS; ++g) {
    out.push_back(group_count_setting(g));
    out.push_back(group_flag_setting(g));
  }
  for (int n = 1; n < CHANNEL_RECORDS; ++n) {
    // Marks where channel n's settings begin, so the loop at the end gives present to these alone.
    // present is worked out when asked, so a group that grows brings its channels in at once.
    const std::size_t first = out.size();
    out.push_back(enabled_setting(n));
    // Comes before transmit, because setting the receive frequency rewrites the transmit frequency
    // too; a transmit value applied afterwards then has the last word.
    out.push_back(frequency("receive", "Receive", n, true));
    out.push_back(frequency("transmit", "Transmit", n, false));
    out.push_back(tick("tx_inhibit", "Transmit inhibited", n, &Channel::tx_inhibit));
    out.push_back(tag_setting(n));
    out.push_back(tick("ps_rx", "Power Save RX", n, &Channel::ps_rx));
    out.push_back(tick("ps_tx", "Power Save TX", n, &Channel::ps_tx));
    // Has to precede decode and encode, which look their text up in the table of the current type.
    out.push_back(field("type", "Sub Audio Type", n, &Channel::tone_type, tone_types));
    out.push_back(tone("decode", "Dec", n, true));
    out.push_back(tone("encode", "Enc", n, false));
    out.push_back(tick("x", "X", n, &Channel::x_flag));
    out.push_back(field("power", "Power H/L", n, &Channel::power_low, pwr_str));
    out.push_back(field("low_level", "Power LO", n, &Channel::low_level, pwrlo_str));
    out.push_back(field("scan_list", "SC", n, &Channel::scan_list, sc_str));
    out.push_back(tick("tot", "TOT", n, &Channel::tot));
    out.push_back(field("lockout", "Lock Out", n, &Channel::lockout, lock_str));
    out.push_back(tick("ani", "ANI", n, &Channel::ani));
    out.push_back(code_setting(n));
    // The clock shifts come after the frequencies, since set_frequency works them out anew and
    // would overwrite a value set earlier.
    out.push_back(tick("rx_clock_shift", "RX Clock Shift", n, &Channel::rx_shift));
    out.push_back(tick("tx_clock_shift", "TX Clock Shift", n, &Channel::tx_shift));
    out.push_back(field("kora", "KORA", n, &Channel::kora, kora_str));
    // Only the channels of the groups are the radio's.
    for (std::size_t i = first; i < out.size(); ++i) out[i].present = [n] { return n <= total_chans && n <= channel_capacity(); };
  }
}

}  // namespace k52
