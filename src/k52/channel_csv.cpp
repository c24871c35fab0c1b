// export-channels and import-channels: the channel table as CSV, one row
// per channel, a column per field of the channel settings; and the generic
// CSV layout of CHIRP, fitted to what this radio can hold.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "k52/apply.h"
#include "objects/rules.h"
#include "k52/commands.h"
#include "k52/csv.h"
#include "k52/session.h"
#include "k52/yaml_io.h"
#include "platform/atomic_write.h"

namespace k52 {

namespace {

constexpr std::size_t CSV_LIMIT = 4u << 20;  // 102 channels take some 20 kilobytes
constexpr const char* NUMBER_COLUMN = "channel";
constexpr const char* TAG_KEY = "tag";

// The keys of a channel's settings, in their order, and where channel n's are.
std::vector<std::string> channel_keys(const std::vector<SettingRef>& all) {
  std::vector<std::string> keys;
  for (const SettingRef& s : all)
    if (s.record_kind() == "channel" && s.record() == 1) keys.push_back(s.key());
  return keys;
}

std::map<std::pair<int, std::string>, std::size_t> channel_index(const std::vector<SettingRef>& all) {
  std::map<std::pair<int, std::string>, std::size_t> at;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].record_kind() == "channel") at[{all[i].record(), all[i].key()}] = i;
  return at;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// ---- CHIRP's generic layout ------------------------------------------------

constexpr const char* chirp_columns[] = {"Location", "Name",      "Frequency",  "Duplex",    "Offset",
                                         "Tone",     "rToneFreq", "cToneFreq",  "DtcsCode",  "DtcsPolarity",
                                         "RxDtcsCode", "CrossMode", "Mode",     "TStep",     "Skip",
                                         "Power",    "Comment",   "URCALL",     "RPT1CALL",  "RPT2CALL",
                                         "DVCODE"};

bool is_chirp(const std::vector<std::string>& header) {
  std::set<std::string> h(header.begin(), header.end());
  return h.count("Location") && h.count("Frequency");
}

// One CHIRP row read into the channel settings' texts, with a line for
// every value that had to change to fit and every one that was dropped.
class ChirpRow {
 public:
  ChirpRow(const std::map<std::string, std::string>& cells, std::string where)
      : cells_(cells), where_(std::move(where)) {}

  // false: the row cannot be a channel (no frequency, outside the band).
  bool fit(std::map<std::string, std::string>& out) {
    double rx = 0;
    if (!parse_number(cell("Frequency"), "", rx)) return drop("frequency \"" + cell("Frequency") + "\" is no number");
    if (!in_band(rx)) return drop(frequency_text(rx) + " MHz is outside the band " + band_text());
    rx = on_grid(rx, "receive");
    out["enabled"] = "yes";
    out["receive"] = frequency_text(rx);
    transmit(rx, out);
    out["tag"] = tag(cell("Name"));
    tones(out);
    power(out);
    const std::string skip = cell("Skip");
    if (skip == "S") out["scan_list"] = "-";
    else if (!skip.empty()) say("skip \"" + skip + "\" dropped: the radio has no such scan mark");
    const std::string mode = cell("Mode");
    if (!mode.empty() && mode != "FM" && mode != "NFM") say("mode " + mode + " dropped: the radio sends FM");
    return true;
  }

 private:
  std::string cell(const char* name) const {
    const auto i = cells_.find(name);
    return i == cells_.end() ? "" : trim(i->second);
  }
  void say(const std::string& text) const { error(where_ + ": " + text); }
  bool drop(const std::string& why) const {
    say(why + ": row dropped");
    return false;
  }

  double on_grid(double mhz, const char* what) const {
    double fitted = mhz;
    hardware.check_freq(&fitted);
    if (std::fabs(fitted - mhz) > 1e-7)
      say(std::string(what) + " " + frequency_text(mhz) + " MHz moved onto the step grid: " + frequency_text(fitted));
    return fitted;
  }

  void transmit(double rx, std::map<std::string, std::string>& out) const {
    const std::string duplex = cell("Duplex");
    double offset = 0, tx = rx;
    if (!duplex.empty() && duplex != "off" && !parse_number(cell("Offset"), "", offset)) {
      say("offset \"" + cell("Offset") + "\" is no number: simplex");
      offset = 0;
    }
    if (duplex == "+") tx = rx + offset;
    else if (duplex == "-") tx = rx - offset;
    else if (duplex == "split") tx = offset;
    else if (duplex == "off") out["tx_inhibit"] = "yes";
    else if (!duplex.empty()) say("duplex \"" + duplex + "\" unknown: simplex");
    if (!in_band(tx)) {
      say("transmit " + frequency_text(tx) + " MHz is outside the band " + band_text() + ": transmit inhibited");
      out["tx_inhibit"] = "yes";
      tx = rx;
    }
    out["transmit"] = frequency_text(on_grid(tx, "transmit"));
    if (!out.count("tx_inhibit")) out["tx_inhibit"] = "no";
  }

  std::string tag(const std::string& name) const {
    std::string t;
    for (char c : name) {
      std::string one;
      t += tag_text(std::string(1, c), one) ? one : " ";
    }
    if (t.size() > TAG_CHARS) t.resize(TAG_CHARS);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    std::string upper;
    tag_text(name, upper);
    if (t != upper) say("name \"" + name + "\" fitted as tag \"" + t + "\" (" + tag_chars_text() + ")");
    return t;
  }

  // A CTCSS tone as the table has it ("88.5"), "" when the radio has not got it.
  std::string ctcss(const std::string& hz) const {
    double v = 0;
    if (!parse_number(hz, "", v)) return "";
    for (int i = 1; i < CTCSS_TONES; ++i)
      if (std::fabs(std::strtod(ctcss_tab[i], nullptr) - v) < 0.05) return trim(ctcss_tab[i]);
    return "";
  }
  std::string dcs(const std::string& code) const {
    std::string c = code;
    while (c.size() < 3) c = "0" + c;
    for (int i = 1; i < DCS_CODES; ++i)
      if (c == dcs_tab[i]) return c;
    return "";
  }

  // The radio has one type for both directions: CTCSS or DCS.
  void tones(std::map<std::string, std::string>& out) const {
    const std::string mode = cell("Tone"), cross = cell("CrossMode");
    std::string type = "none", enc, dec;
    auto tone_of = [&](const char* column, const char* what) {
      const std::string t = ctcss(cell(column));
      if (t.empty()) say(std::string(what) + " tone " + cell(column) + " Hz is not one of the radio's: dropped");
      return t;
    };
    auto code_of = [&](const char* column, const char* what) {
      const std::string t = dcs(cell(column));
      if (t.empty()) say(std::string(what) + " DCS code " + cell(column) + " is not one of the radio's: dropped");
      return t;
    };
    if (mode == "Tone") {
      type = "CTCSS";
      enc = tone_of("rToneFreq", "encode");
    } else if (mode == "TSQL") {
      type = "CTCSS";
      enc = dec = tone_of("cToneFreq", "squelch");
    } else if (mode == "DTCS") {
      type = "DCS";
      enc = dec = code_of("DtcsCode", "");
    } else if (mode == "Cross") {
      const std::size_t arrow = cross.find("->");
      const std::string tx = cross.substr(0, arrow), rx = arrow == std::string::npos ? "" : cross.substr(arrow + 2);
      type = tx == "DTCS" || (tx.empty() && rx == "DTCS") ? "DCS" : "CTCSS";
      if (tx == "Tone") enc = tone_of("rToneFreq", "encode");
      if (tx == "DTCS") enc = code_of("DtcsCode", "encode");
      const std::string rx_type = rx == "DTCS" ? "DCS" : "CTCSS";
      if (!rx.empty() && rx_type != type)
        say("cross mode " + cross + ": the radio uses one type both ways; the receive " + rx + " dropped");
      else if (rx == "Tone") dec = tone_of("cToneFreq", "decode");
      else if (rx == "DTCS") dec = code_of("RxDtcsCode", "decode");
    } else if (!mode.empty()) {
      say("tone mode \"" + mode + "\" unknown: dropped");
    }
    if (type == "DCS" && !cell("DtcsPolarity").empty() && cell("DtcsPolarity") != "NN")
      say("DCS polarity " + cell("DtcsPolarity") + " dropped: the radio's polarity is one for all channels");
    if (enc.empty() && dec.empty()) type = "none";
    out["type"] = type;
    out["encode"] = enc.empty() ? "Off" : enc;
    out["decode"] = dec.empty() ? "Off" : dec;
  }

  // "High"/"Low" as H and L; watts above 2 as H.
  void power(std::map<std::string, std::string>& out) const {
    const std::string p = loose(cell("Power"));
    if (p.empty()) return;
    double watts = 0;
    if (p[0] == 'h') {
      out["power"] = "H";
    } else if (p[0] == 'l') {
      out["power"] = "L";
    } else if (parse_number(p, "w", watts)) {
      out["power"] = watts > 2 ? "H" : "L";
      say("power " + cell("Power") + " taken as " + out["power"]);
    } else {
      out["power"] = "L";
      say("power " + cell("Power") + " taken as L");
    }
  }

  const std::map<std::string, std::string>& cells_;
  std::string where_;
};

}  // namespace

int cmd_export_channels(const Args& a) {
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  const std::vector<SettingRef> all = all_settings();
  std::vector<std::string> header = {NUMBER_COLUMN};
  for (const std::string& k : channel_keys(all)) header.push_back(k);
  std::vector<bool> free_text(header.size());
  for (std::size_t c = 0; c < header.size(); ++c) free_text[c] = header[c] == TAG_KEY;
  std::string text = csv_record(header);
  std::vector<std::string> row;
  int at = 0;
  for (const SettingRef& s : all) {
    if (s.record_kind() != "channel" || !s.present()) continue;
    if (s.record() != at) {
      if (!row.empty()) text += csv_record(row, free_text);
      row = {std::to_string(s.record())};
      at = s.record();
    }
    row.push_back(s.text());
  }
  if (!row.empty()) text += csv_record(row, free_text);
  return put_text(a.out, text);
}

int cmd_import_channels(const Args& a) {
  std::string text;
  std::vector<CsvRow> rows;
  std::string why = read_text(a.csv, CSV_LIMIT, text);
  if (why.empty()) parse_csv(text, rows, why);
  if (why.empty() && rows.empty()) why = "no header line";
  if (!why.empty()) {
    error(a.csv + ": " + why);
    error("nothing written");
    return EXIT_FAILED;
  }
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  const std::vector<SettingRef> all = all_settings();
  const auto index = channel_index(all);
  const std::vector<std::string>& header = rows[0].fields;
  const bool chirp = is_chirp(header);
  std::vector<std::string> known = chirp ? std::vector<std::string>(std::begin(chirp_columns), std::end(chirp_columns))
                                         : channel_keys(all);
  if (!chirp) known.insert(known.begin(), NUMBER_COLUMN);
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (const std::string& h : header) {
    if (std::find(known.begin(), known.end(), h) == known.end())
      problems.push_back("line 1: unknown column \"" + h + "\"; the columns are " + joined(known));
    else if (!seen.insert(h).second)
      problems.push_back("line 1: column \"" + h + "\" given twice");
  }
  if (!chirp && !seen.count(NUMBER_COLUMN)) problems.push_back("line 1: the column \"channel\" is missing");
  if (!problems.empty()) return write_result(a.out, a.csv, problems);

  // CHIRP counts its locations from 0 in some radios, from 1 in others.
  int shift = 0;
  if (chirp)
    for (std::size_t r = 1; r < rows.size(); ++r)
      for (std::size_t c = 0; c < header.size() && c < rows[r].fields.size(); ++c)
        if (header[c] == "Location" && trim(rows[r].fields[c]) == "0") shift = 1;
  if (shift) error(a.csv + ": the locations start at 0: location n goes to channel n + 1");

  std::map<std::size_t, std::string> values;
  std::set<long> taken;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const std::string where = "line " + std::to_string(row.line);
    if (row.fields.size() != header.size()) {
      problems.push_back(where + ": " + std::to_string(row.fields.size()) + " fields, the header has " +
                         std::to_string(header.size()));
      continue;
    }
    std::map<std::string, std::string> cells;
    for (std::size_t c = 0; c < header.size(); ++c) cells[header[c]] = row.fields[c];
    long n = 0;
    const std::string number = cells[chirp ? "Location" : NUMBER_COLUMN];
    if (!parse_whole(number, "", n) || n + shift < 1 || n + shift >= CHANNEL_RECORDS) {
      const std::string bad = where + ": channel \"" + number + "\" is not one of 1 to " + std::to_string(channel_capacity());
      if (!chirp) problems.push_back(bad);
      else error(a.csv + ": " + bad + ": row dropped");
      continue;
    }
    n += shift;
    if (!taken.insert(n).second) {
      const std::string twice = where + ": channel " + std::to_string(n) + " given twice";
      if (!chirp) problems.push_back(twice);
      else error(a.csv + ": " + twice + ": row dropped");
      continue;
    }
    std::map<std::string, std::string> texts;
    if (chirp) {
      const std::string at = a.csv + ": " + where + " (channel " + std::to_string(n) + ")";
      if (n > total_chans || n > channel_capacity()) {
        error(at + ": outside the groups' " + std::to_string(total_chans) + " channels: row dropped");
        continue;
      }
      if (!ChirpRow(cells, at).fit(texts)) continue;
    } else {
      texts = cells;
      texts.erase(NUMBER_COLUMN);
      if (texts.count(TAG_KEY)) texts[TAG_KEY] = csv_free_text(texts[TAG_KEY]);
    }
    for (const auto& [key, value] : texts) values[index.at({static_cast<int>(n), key})] = value;
  }
  if (problems.empty()) apply_values(all, values, false, problems);
  return write_result(a.out, a.csv, problems);
}

}  // namespace k52
