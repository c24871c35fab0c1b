// A row of CHIRP's generic CSV fitted to this radio. CHIRP's own reader
// decides what a value may be: it takes a row whole or not at all, and a
// column it reads must hold a value it takes whether the row uses it or
// not. A row with a value CHIRP would not take in a column the row uses (a
// frequency that is no number, a duplex or tone mode it does not have) is
// dropped with the reason; one in a column the row does not use (a tone
// beside no tone mode, a step) is taken, with a line saying so. A value
// CHIRP takes but this radio cannot hold is fitted (a frequency onto the
// step grid, a name into the tag's letters) or left out (a tone the radio
// has not got), with a line each; a mode the radio cannot receive drops the
// row.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "k52/chirp.h"
#include "k52/csv.h"
#include "objects/channel_rules.h"
#include "objects/rules.h"
#include "objects/setting.h"
#include "platform/ascii.h"

namespace k52 {

namespace {

// CHIRP's values of its columns.
const std::set<std::string> duplexes = {"", "+", "-", "split", "off"};
const std::set<std::string> tone_modes = {"", "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"};
const std::set<std::string> cross_modes = {"Tone->Tone", "DTCS->", "->DTCS",     "Tone->DTCS",
                                           "DTCS->Tone", "->Tone", "DTCS->DTCS", "Tone->"};
const std::set<std::string> polarities = {"NN", "NR", "RN", "RR"};
const std::set<std::string> skips = {"", "S", "P"};
const std::set<std::string> modes = {"WFM", "FM",  "NFM",  "AM",  "NAM", "DV",   "USB",   "LSB", "CW",   "RTTY", "DIG",
                                     "PKT", "NCW", "NCWR", "CWR", "P25", "Auto", "RTTYR", "FSK", "FSKR", "DMR"};
// CHIRP's tones: the 50 of the radios it knows and ten below them.
constexpr double chirp_tones[] = {67.0,  69.3,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,  97.4,
                                  100.0, 103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2,
                                  151.4, 156.7, 159.8, 162.2, 165.5, 167.9, 171.3, 173.8, 177.3, 179.9, 183.5, 186.2,
                                  189.9, 192.8, 196.6, 199.5, 203.5, 206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8,
                                  250.3, 254.1, 56.0,  57.0,  58.0,  59.0,  60.0,  61.0,  62.0,  62.5,  63.0,  64.0};
// What CHIRP's reader holds for a column the header does not name.
constexpr double DEFAULT_TONE = 88.5;
constexpr double DEFAULT_OFFSET_HZ = 600000;

// CHIRP's reader converts its cells with Python's int() and float(): the
// text with white space around it, a sign, digits that may have single
// underscores between them.
bool py_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f'); }

std::string_view py_strip(std::string_view s) {
  while (!s.empty() && py_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && py_space(s.back())) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits from s[i] on, underscores taken out; false when there are none.
bool py_digits(std::string_view s, std::size_t& i, std::string& out) {
  if (i >= s.size() || !is_digit(s[i])) return false;
  while (i < s.size()) {
    if (is_digit(s[i]))
      out += s[i++];
    else if (s[i] == '_' && i + 1 < s.size() && is_digit(s[i + 1]))
      ++i;
    else
      break;
  }
  return true;
}

// int(text), as a double: exact to 2^53, and no text of digits overflows.
bool py_int(std::string_view text, double& v) {
  const std::string_view s = py_strip(text);
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  if (!py_digits(s, i, number) || i != s.size()) return false;
  v = std::strtod(number.c_str(), nullptr);
  return true;
}

// float(text): a decimal number with an exponent or none, inf or nan.
bool py_float(std::string_view text, double& v) {
  const std::string_view s = py_strip(text);
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  std::string word;
  for (std::size_t j = i; j < s.size(); ++j) word += static_cast<char>(std::tolower(static_cast<unsigned char>(s[j])));
  if (word == "inf" || word == "infinity" || word == "nan") {
    v = std::strtod((number + word).c_str(), nullptr);
    return true;
  }
  const bool whole = py_digits(s, i, number);
  bool fraction = false;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    fraction = py_digits(s, i, number);
  }
  if (!whole && !fraction) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    number += s[i++];
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    if (!py_digits(s, i, number)) return false;
  }
  if (i != s.size()) return false;
  v = std::strtod(number.c_str(), nullptr);
  return true;
}

// A frequency as CHIRP reads one, in Hz: MHz with at most six decimals
// ("146.52", "146.520000", "146"), or a number and " MHz" or " kHz"
// ("146.52 MHz", "146520 kHz"); nothing is 0.
bool chirp_hz(std::string_view text, double& hz) {
  const std::string_view s = py_strip(text);
  hz = 0;
  if (s.empty()) return true;
  const std::string_view word = s.substr(0, s.find(' '));
  const auto ends = [&](std::string_view unit) {
    return s.size() >= unit.size() && s.substr(s.size() - unit.size()) == unit;
  };
  if (ends(" MHz")) return chirp_hz(word, hz);
  double mhz = 0, sub = 0;
  if (ends(" kHz")) {
    if (!py_int(word, sub)) return false;
    hz = sub * 1000;
    return true;
  }
  const std::size_t dot = s.find('.');
  if (dot == std::string_view::npos) {
    if (!py_int(s, mhz)) return false;
    hz = mhz * 1e6;
    return true;
  }
  if (s.find('.', dot + 1) != std::string_view::npos) return false;
  std::string decimals(s.substr(dot + 1));
  if (decimals.size() < 6) decimals.append(6 - decimals.size(), '0');
  if (dot > 0 && !py_int(s.substr(0, dot), mhz)) return false;
  if (decimals.size() > 6 || !py_int(decimals, sub)) return false;
  hz = mhz * 1e6 + sub;
  return true;
}

// A frequency for a message, to the Hz as CHIRP writes it; a number CHIRP
// takes never becomes a line of thirty digits.
std::string shown_mhz(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, std::isfinite(v) && std::fabs(v) < 1e5 ? "%.6f" : "%.6g", v);
  return buf;
}

// How far a frequency moved, to the Hz: "1.25 kHz up".
std::string moved_text(double from, double to) {
  const double khz = std::round(std::fabs(to - from) * 1e6) / 1000;
  return decimal_text(khz, 0) + " kHz " + (to > from ? "up" : "down");
}

// A DCS code as CHIRP reads one: a number of octal digits, 0 to 777.
bool chirp_code(std::string_view text, std::string& code) {
  double v = 0;
  if (!py_int(text, v) || v < 0 || v > 777) return false;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(v));
  code = buf;
  return code.find_first_of("89") == std::string::npos;
}

bool chirp_tone(std::string_view text, double& hz) {
  if (!py_float(text, hz)) return false;
  for (const double t : chirp_tones)
    if (t == hz) return true;
  return false;
}

class Fit {
 public:
  Fit(const std::map<std::string, std::string>& cells, int n, std::map<std::string, std::string>& out,
      std::vector<std::string>& said, ChirpTally& tally)
      : cells_(cells), now_(channels.chan[n - 1]), out_(out), said_(said), tally_(tally) {}

  bool run() {
    if (has("Mode")) {
      const std::string mode = cell("Mode");
      if (!modes.count(mode)) return bad("Mode", "none of CHIRP's modes");
      if (mode != "FM" && mode != "NFM") return drop("Mode " + mode + ": the radio receives FM only");
    }
    double rx = 0;
    if (!frequency(rx)) return false;
    // The band's edges are on the grids: a frequency that fits onto one
    // inside the band is the radio's.
    if (!in_band(nearest_grid_frequency(rx))) return drop(shown_mhz(rx) + " MHz is outside the band " + band_text());
    out_["enabled"] = "yes";
    out_["receive"] = frequency_text(on_grid(rx, "receive"));
    return transmit(rx) && tones() && skip() && step() && power() && name() && said_unused();
  }

 private:
  bool has(const char* column) const { return cells_.count(column) != 0; }
  // The cell as CHIRP reads it, white space and all.
  std::string cell(const char* column) const {
    const auto i = cells_.find(column);
    return i == cells_.end() ? "" : i->second;
  }
  void say(const std::string& text) { said_.push_back(text); }
  bool drop(const std::string& why) {
    say(why + ": row dropped");
    return false;
  }
  // A value CHIRP would not take.
  bool bad(const char* column, const std::string& what) {
    return drop(std::string(column) + " \"" + cell(column) + "\" is " + what);
  }
  // The same in a column the row does not use: CHIRP drops the row, k52
  // takes it and says so once.
  bool unused(const char* column) {
    unused_.push_back(std::string(column) + " \"" + cell(column) + "\"");
    return true;
  }
  bool said_unused() {
    std::string list;
    for (const std::string& u : unused_) list += (list.empty() ? "" : ", ") + u;
    if (!list.empty())
      say(list +
          (unused_.size() == 1 ? ": a value CHIRP would drop the row for, in a column"
                               : ": values CHIRP would drop the row for, in columns") +
          " the row does not use: row taken");
    return true;
  }

  bool frequency(double& mhz) {
    if (trim(cell("Frequency")).empty()) return drop("no Frequency");
    double hz = 0;
    if (!chirp_hz(cell("Frequency"), hz)) return bad("Frequency", "no frequency CHIRP takes");
    mhz = hz / 1e6;
    return true;
  }

  // The nearest frequency of either step grid, said when it is not the one given.
  double on_grid(double mhz, const char* what) {
    const double fitted = nearest_grid_frequency(mhz);
    if (std::fabs(fitted - mhz) >= 0.5e-6)
      say(std::string(what) + " " + shown_mhz(mhz) + " MHz moved to " + frequency_text(fitted) + " MHz, the nearest " +
          grid_text() + " (" + moved_text(mhz, fitted) + ")");
    return fitted;
  }

  bool transmit(double rx) {
    const std::string duplex = cell("Duplex");
    if (!duplexes.count(duplex)) return bad("Duplex", "none of CHIRP's: \"\", +, -, split, off");
    const bool uses_offset = duplex == "+" || duplex == "-" || duplex == "split";
    double offset = DEFAULT_OFFSET_HZ;
    if (has("Offset") && !chirp_hz(cell("Offset"), offset)) {
      if (uses_offset) return bad("Offset", "no frequency CHIRP takes");
      unused("Offset");
    }
    offset /= 1e6;
    if (duplex == "off") {
      // Receive only. The transmit frequency stays what the channel holds
      // for the same receive frequency, else follows it as on the grid.
      out_["tx_inhibit"] = "yes";
      return true;
    }
    const double tx = duplex == "+" ? rx + offset : duplex == "-" ? rx - offset : duplex == "split" ? offset : rx;
    if (!std::isfinite(tx) || !in_band(nearest_grid_frequency(tx))) {
      say("transmit " + shown_mhz(tx) + " MHz is outside the band " + band_text() +
          ": receive only (transmit inhibited)");
      out_["tx_inhibit"] = "yes";
      return true;
    }
    // A simplex channel's transmit frequency moves with its receive one, said once.
    out_["transmit"] = frequency_text(duplex == "" ? nearest_grid_frequency(tx) : on_grid(tx, "transmit"));
    out_["tx_inhibit"] = "no";
    return true;
  }

  // The tone columns: CHIRP takes either for both when the header names
  // only one of them.
  const char* tone_column(const char* column) const {
    const bool r = std::string(column) == "rToneFreq";
    const char* other = r ? "cToneFreq" : "rToneFreq";
    return !has(column) && has(other) ? other : column;
  }

  // A tone or code column CHIRP reads holds a value it takes, or the row is
  // dropped when it uses the column and taken with a line when it does not.
  bool check(const char* column, bool used, bool takes, const char* what) {
    if (!has(column) || takes) return true;
    if (used) return bad(column, what);
    return unused(column);
  }

  // The radio's entry for a tone of CHIRP's in Hz or a DCS code; "" when it
  // has not got it, said.
  std::string tone_entry(const char* column, const char* what) {
    double hz = DEFAULT_TONE;
    if (has(column)) chirp_tone(cell(column), hz);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", hz);
    if (tone_index(1, text) > 0) return text;
    say(std::string(what) + " tone " + text + " Hz is not one of the radio's: left out");
    return "";
  }

  std::string code_entry(const char* column, const char* what) {
    std::string code = "023";  // CHIRP's when the header names no such column
    if (has(column) && !chirp_code(cell(column), code)) {
      say(std::string(column) + " \"" + cell(column) + "\" is no DCS code: left out");
      return "";
    }
    if (tone_index(2, code) > 0) return code;
    say(std::string(what) + " DCS code " + code + " is not one of the radio's: left out");
    return "";
  }

  // A code sent or received with the reversed polarity is its complement
  // sent or heard as it is named.
  static void reverse(std::string& code) {
    const int i = tone_index(2, code);
    if (i > 0) code = dcs_tab[dcs_complement_of(i)];
  }

  // The radio has one type for both directions, CTCSS or DCS.
  bool tones() {
    const std::string mode = cell("Tone");
    if (!tone_modes.count(mode)) return bad("Tone", "none of CHIRP's tone modes");
    std::string tx_kind, rx_kind;  // "Tone", "DTCS" or ""
    if (mode == "Tone") tx_kind = "Tone";
    if (mode == "TSQL") tx_kind = rx_kind = "Tone";
    if (mode == "DTCS") tx_kind = rx_kind = "DTCS";
    if (mode == "TSQL-R" || mode == "DTCS-R")
      say("tone mode " + mode + " (squelch opened by no tone) left out: the radio has none");
    std::string cross = "Tone->Tone";
    if (mode == "Cross") {
      if (cross_modes.count(cell("CrossMode")))
        cross = cell("CrossMode");
      else
        say("CrossMode \"" + cell("CrossMode") + "\" is none of CHIRP's cross modes: taken as Tone->Tone");
      const std::size_t arrow = cross.find("->");
      tx_kind = cross.substr(0, arrow);
      rx_kind = cross.substr(arrow + 2);
    }
    const int type = tx_kind == "DTCS" || (tx_kind.empty() && rx_kind == "DTCS") ? 2 : 1;
    const int rx_type = rx_kind == "DTCS" ? 2 : 1;
    const bool rx_kept = !rx_kind.empty() && rx_type == type;
    // CHIRP's columns: rToneFreq is the tone sent (Tone, Cross), cToneFreq
    // the tone of tone squelch (TSQL both ways, Cross received), either
    // both when the header names only one; DtcsCode the code sent (and
    // received with DTCS), RxDtcsCode the one received in Cross.
    const bool send_tone = tx_kind == "Tone" && mode != "TSQL", hear_tone = rx_kind == "Tone" && rx_kept;
    const bool send_code = tx_kind == "DTCS", hear_code = rx_kind == "DTCS" && rx_kept;
    const char* send_column = tone_column("rToneFreq");
    const char* hear_column = tone_column("cToneFreq");
    double hz = 0;
    std::string code;
    for (const char* column : {"rToneFreq", "cToneFreq"}) {
      const bool used =
          (send_tone && column == std::string(send_column)) || (hear_tone && column == std::string(hear_column));
      if (!check(column, used, chirp_tone(cell(column), hz), "none of CHIRP's tones in Hz")) return false;
    }
    if (!check("DtcsCode", send_code || (hear_code && mode == "DTCS"), chirp_code(cell("DtcsCode"), code),
               "no DCS code"))
      return false;
    const std::string pol = has("DtcsPolarity") ? cell("DtcsPolarity") : "NN";
    if (!polarities.count(pol)) {
      if (send_code || hear_code) return bad("DtcsPolarity", "none of NN, NR, RN, RR");
      unused("DtcsPolarity");
    }
    std::string enc, dec;
    if (send_tone) enc = tone_entry(send_column, "encode");
    if (hear_tone) dec = tone_entry(hear_column, mode == "TSQL" ? "encode" : "decode");
    if (mode == "TSQL") enc = dec;
    if (send_code) enc = code_entry("DtcsCode", "encode");
    // CHIRP's older reader has no RxDtcsCode: it takes a row with any.
    if (hear_code) dec = mode == "DTCS" ? enc : code_entry("RxDtcsCode", "decode");
    if (!rx_kind.empty() && !rx_kept)
      say("cross mode " + cross + ": the radio has one type both ways; the received " +
          (rx_type == 2 ? "DCS code" : "tone") + " left out");
    if (type == 2 && polarities.count(pol)) {
      const bool tx_reversed = !enc.empty() && pol[0] == 'R', rx_reversed = !dec.empty() && pol[1] == 'R';
      if (tx_reversed) reverse(enc);
      if (rx_reversed) reverse(dec);
      if (tx_reversed || rx_reversed) ++tally_.polarity_reversed;
    }
    out_["type"] = enc.empty() && dec.empty() ? "none" : type == 2 ? "DCS" : "CTCSS";
    out_["decode"] = dec.empty() ? "Off" : dec;
    out_["encode"] = enc.empty() ? "Off" : enc;
    return true;
  }

  // Scanned: in both lists, so whichever list the radio scans holds it; a
  // channel coming back to the same receive frequency keeps its one list.
  bool skip() {
    const std::string s = cell("Skip");
    if (!skips.count(s)) return bad("Skip", "none of \"\", S, P");
    if (s == "S") {
      out_["scan_list"] = "-";
      return true;
    }
    const bool same = now_.enabled && std::fabs(now_.rx_freq - std::stod(out_["receive"])) < 5e-6;
    if (!(same && now_.scan_list != 0)) out_["scan_list"] = "B";
    return true;
  }

  // The radio has no use for the tuning step: its grids are its own.
  bool step() {
    double v = 0;
    if (has("TStep") && !py_float(cell("TStep"), v)) unused("TStep");
    return true;
  }

  // CHIRP writes watts ("5.0W", "0.5W"), some radios' lists High and Low.
  bool power() {
    const std::string p = loose(cell("Power"));
    if (p.empty()) {
      tally_.no_power += has("Power");
      return true;
    }
    double watts = 0;
    if (p == "high" || p == "hi" || p == "h") {
      out_["power"] = "H";
      say("power " + trim(cell("Power")) + " taken as H");
    } else if (parse_number(p, "mw", watts) || parse_number(p, "w", watts)) {
      if (p.size() > 2 && p.compare(p.size() - 2, 2, "mw") == 0) watts /= 1000;
      out_["power"] = watts < 3 ? "L" : "H";
      ++tally_.watts;
    } else {  // "low", "lo", "l" and any other word
      out_["power"] = "L";
      say("power " + trim(cell("Power")) + " taken as L");
    }
    return true;
  }

  // The tag's letters: other letters transliterated (Łódź -> LODZ), lower
  // case up, any other character "-", at most eight.
  bool name() {
    std::string given = csv_free_text(cell("Name"));
    while (!given.empty() && given.back() == ' ') given.pop_back();
    std::string tag, upper;
    if (!platform::ascii_transliterates_all() && platform::ascii_of(given, '-') != given) ++tally_.folded_only;
    for (char c : platform::ascii_of(given, '-')) {
      std::string one;
      tag += tag_text(std::string(1, c), one) ? one : "-";
    }
    if (tag.size() > TAG_CHARS) tag.resize(TAG_CHARS);
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    if (!(tag_text(given, upper) && upper == tag))
      say("name \"" + given + "\" fitted as tag \"" + tag + "\" (" + tag_chars_text() + ")");
    out_["tag"] = tag;
    return true;
  }

  const std::map<std::string, std::string>& cells_;
  const Channel& now_;
  std::map<std::string, std::string>& out_;
  std::vector<std::string>& said_;
  ChirpTally& tally_;
  std::vector<std::string> unused_;  // cells CHIRP would refuse, in columns the row does not use
};

}  // namespace

bool chirp_whole(std::string_view text, long& value) {
  double v = 0;
  if (!py_int(text, v) || std::fabs(v) > 1e15) return false;
  value = static_cast<long>(v);
  return true;
}

const std::vector<std::string>& chirp_columns() {
  static const std::vector<std::string> columns = {
      "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
      "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
      "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};
  return columns;
}

bool is_chirp_header(const std::vector<std::string>& header) {
  std::set<std::string> h(header.begin(), header.end());
  return h.count("Location") && h.count("Frequency");
}

bool looks_like_chirp_header(const std::vector<std::string>& header) {
  for (const std::string& h : header)
    for (const std::string& c : chirp_columns())
      if (h == c) return true;
  return false;
}

bool fit_chirp_row(const std::map<std::string, std::string>& cells, int n, std::map<std::string, std::string>& texts,
                   std::vector<std::string>& said, ChirpTally& tally) {
  return Fit(cells, n, texts, said, tally).run();
}

std::vector<std::string> chirp_tally_lines(const ChirpTally& tally) {
  const auto rows = [](int n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); };
  std::vector<std::string> lines;
  if (tally.watts) lines.push_back("power in watts (" + rows(tally.watts) + "): below 3 W is L, 3 W and more H");
  if (tally.no_power) lines.push_back("no Power (" + rows(tally.no_power) + "): the channels keep the power they had");
  if (tally.polarity_reversed)
    lines.push_back("DCS polarity R (" + rows(tally.polarity_reversed) +
                    "): a code sent or received reversed comes in as its complement (023 reversed is 047)");
  if (tally.folded_only)
    lines.push_back("names (" + rows(tally.folded_only) +
                    "): this system has no transliteration (ICU), so only accents were folded to their letters"
                    " and other scripts became \"-\"");
  return lines;
}

}  // namespace k52
