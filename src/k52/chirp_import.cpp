// A row of CHIRP's generic CSV fitted to this radio. CHIRP's own reader
// decides what a value may be: a row with a value CHIRP would not take (a
// frequency that is no number, a duplex or tone mode it does not have) is
// dropped, as CHIRP drops it. A value CHIRP takes but this radio cannot
// hold is fitted (a frequency onto the step grid, a name into the tag's
// letters) or left out (a tone the radio has not got), with a line each;
// a mode the radio cannot receive drops the row.
#include <cmath>
#include <cstdio>
#include <set>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "k52/chirp.h"
#include "k52/csv.h"
#include "objects/rules.h"
#include "objects/setting.h"
#include "platform/ascii.h"

namespace k52 {

namespace {

// CHIRP's values of its columns.
const std::set<std::string> duplexes = {"", "+", "-", "split", "off"};
const std::set<std::string> tone_modes = {"", "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"};
const std::set<std::string> cross_modes = {"Tone->Tone", "DTCS->",     "->DTCS", "Tone->DTCS",
                                           "DTCS->Tone", "->Tone",     "DTCS->DTCS", "Tone->"};
const std::set<std::string> polarities = {"NN", "NR", "RN", "RR"};
const std::set<std::string> skips = {"", "S", "P"};

// A frequency for a message, to the Hz as CHIRP writes it; a number CHIRP
// takes (1e308 included) never becomes a line of thirty digits.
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

char polarity_char(int inverted) { return inverted ? 'R' : 'N'; }

class Fit {
 public:
  Fit(const std::map<std::string, std::string>& cells, int n, std::map<std::string, std::string>& out,
      std::vector<std::string>& said, ChirpTally& tally)
      : cells_(cells), now_(channels.chan[n - 1]), out_(out), said_(said), tally_(tally) {}

  bool run() {
    const std::string mode = cell("Mode");
    if (mode != "" && mode != "FM" && mode != "NFM")
      return drop("Mode " + mode + ": the radio receives FM only");
    double rx = 0;
    if (!frequency("Frequency", rx)) return false;
    // The band's edges are on the grids: a frequency that fits onto one
    // inside the band is the radio's.
    if (!in_band(nearest_grid_frequency(rx))) return drop(shown_mhz(rx) + " MHz is outside the band " + band_text());
    out_["enabled"] = "yes";
    out_["receive"] = frequency_text(on_grid(rx, "receive"));
    return transmit(rx) && tones() && skip() && power() && name();
  }

 private:
  std::string cell(const char* column) const {
    const auto i = cells_.find(column);
    return i == cells_.end() ? "" : trim(i->second);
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

  bool frequency(const char* column, double& mhz) {
    if (cell(column).empty()) return drop(std::string("no ") + column);
    if (!parse_number(cell(column), "", mhz)) return bad(column, "no frequency in MHz");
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
    if (duplex == "off") {
      // Receive only. The transmit frequency stays what the channel holds
      // for the same receive frequency, else follows it as on the grid.
      out_["tx_inhibit"] = "yes";
      return true;
    }
    double tx = rx, offset = 0;
    if (duplex != "") {
      if (cell("Offset").empty() || !parse_number(cell("Offset"), "", offset))
        return bad("Offset", "no frequency in MHz");
      tx = duplex == "+" ? rx + offset : duplex == "-" ? rx - offset : offset;
    }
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

  // The radio's entry for a tone in Hz or a DCS code; "" when it has not
  // got it (said), false when the cell is no such value at all.
  bool tone_of(const char* column, int type, const char* what, std::string& entry) {
    entry.clear();
    double v = 0;
    const std::string c = cell(column);
    const bool number = type == 2 ? !c.empty() && c.find_first_not_of("0123456789") == std::string::npos
                                  : parse_number(c, "", v);
    if (!number) return bad(column, type == 2 ? "no DCS code" : "no tone in Hz");
    const int i = tone_index(type, c);
    if (i > 0) entry = c;
    else say(std::string(what) + (type == 2 ? " DCS code " : " tone ") + c + (type == 2 ? "" : " Hz") +
             " is not one of the radio's: left out");
    return true;
  }

  // The radio has one type for both directions, CTCSS or DCS, and one DCS
  // polarity for all channels (the hardware's).
  bool tones() {
    const std::string mode = cell("Tone");
    if (!tone_modes.count(mode)) return bad("Tone", "none of CHIRP's tone modes");
    std::string tx_kind, rx_kind;  // "Tone", "DTCS" or ""
    if (mode == "Tone") tx_kind = "Tone";
    if (mode == "TSQL") tx_kind = rx_kind = "Tone";
    if (mode == "DTCS") tx_kind = rx_kind = "DTCS";
    if (mode == "TSQL-R" || mode == "DTCS-R") say("tone mode " + mode + " (squelch opened by no tone) left out: the radio has none");
    if (mode == "Cross") {
      const std::string cross = cell("CrossMode");
      if (!cross_modes.count(cross)) return bad("CrossMode", "none of CHIRP's cross modes");
      const std::size_t arrow = cross.find("->");
      tx_kind = cross.substr(0, arrow);
      rx_kind = cross.substr(arrow + 2);
    }
    std::string enc, dec;
    const int type = tx_kind == "DTCS" || (tx_kind.empty() && rx_kind == "DTCS") ? 2 : 1;
    // CHIRP's columns: rToneFreq is the tone sent (Tone, Cross), cToneFreq
    // the tone of tone squelch (TSQL both ways, Cross received); DtcsCode
    // the code sent (and received with DTCS), RxDtcsCode the one received
    // in Cross.
    if (tx_kind == "Tone" && !tone_of(mode == "TSQL" ? "cToneFreq" : "rToneFreq", 1, "encode", enc)) return false;
    if (tx_kind == "DTCS" && !tone_of("DtcsCode", 2, "encode", enc)) return false;
    const int rx_type = rx_kind == "DTCS" ? 2 : 1;
    if (!rx_kind.empty() && rx_type != type) {
      say("cross mode " + cell("CrossMode") + ": the radio has one type both ways; the received " +
          (rx_type == 2 ? "DCS code" : "tone") + " left out");
    } else if (rx_kind == "Tone") {
      if (mode == "TSQL") dec = enc;
      else if (!tone_of("cToneFreq", 1, "decode", dec)) return false;
    } else if (rx_kind == "DTCS") {
      if (mode == "DTCS") dec = enc;
      else if (!tone_of("RxDtcsCode", 2, "decode", dec)) return false;
    }
    if (type == 2 && (tx_kind == "DTCS" || rx_kind == "DTCS")) {
      const std::string pol = cell("DtcsPolarity");
      if (!pol.empty() && !polarities.count(pol)) return bad("DtcsPolarity", "none of NN, NR, RN, RR");
      const bool tx_other = tx_kind == "DTCS" && !pol.empty() && pol[0] != polarity_char(hardware.dcs_tx_polarity);
      const bool rx_other = rx_kind == "DTCS" && !pol.empty() && pol[1] != polarity_char(hardware.dcs_rx_polarity);
      if (tx_other || rx_other) ++tally_.polarity_kept;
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

  // CHIRP writes watts ("5.0W", "0.5W"), some radios' lists High and Low.
  bool power() {
    const std::string p = loose(cell("Power"));
    if (p.empty()) return true;
    double watts = 0;
    if (p == "high" || p == "hi" || p == "h") {
      out_["power"] = "H";
    } else if (p == "low" || p == "lo" || p == "l") {
      out_["power"] = "L";
    } else if (parse_number(p, "mw", watts) || parse_number(p, "w", watts)) {
      if (p.size() > 2 && p.compare(p.size() - 2, 2, "mw") == 0) watts /= 1000;
      out_["power"] = watts < 3 ? "L" : "H";
      ++tally_.watts;
    } else {
      out_["power"] = "L";
      say("power " + cell("Power") + " taken as L");
    }
    return true;
  }

  // The tag's letters: other letters transliterated (Łódź -> LODZ), lower
  // case up, any other character "-", at most eight.
  bool name() {
    const auto i = cells_.find("Name");
    std::string given = csv_free_text(i == cells_.end() ? "" : i->second);
    while (!given.empty() && given.back() == ' ') given.pop_back();
    std::string tag, upper;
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
};

}  // namespace

const std::vector<std::string>& chirp_columns() {
  static const std::vector<std::string> columns = {
      "Location", "Name",     "Frequency", "Duplex",  "Offset",   "Tone",     "rToneFreq",
      "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
      "Skip",     "Power",    "Comment",   "URCALL",  "RPT1CALL", "RPT2CALL", "DVCODE"};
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
  std::vector<std::string> lines;
  if (tally.watts)
    lines.push_back("power in watts (" + std::to_string(tally.watts) +
                    (tally.watts == 1 ? " row" : " rows") + "): below 3 W is L, 3 W and more H");
  if (tally.polarity_kept) {
    const std::string radio = {polarity_char(hardware.dcs_tx_polarity), polarity_char(hardware.dcs_rx_polarity)};
    lines.push_back("DCS polarity: the radio sends and receives every code with its own (" + radio +
                    ", hardware dcs_tx_polarity and dcs_rx_polarity); " + std::to_string(tally.polarity_kept) +
                    (tally.polarity_kept == 1 ? " row gave" : " rows gave") + " another, their codes are kept");
  }
  return lines;
}

}  // namespace k52
