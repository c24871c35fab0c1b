// This radio's channels as CHIRP writes a generic CSV file: CHIRP's current
// 21 columns, its value forms, CR LF line ends.
#include <cmath>
#include <cstdio>

#include "channels/channel1.h"
#include "k52/chirp.h"
#include "k52/csv.h"
#include "objects/rules.h"
#include "objects/setting.h"

namespace k52 {

namespace {

std::string printed(const char* format, double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// What CHIRP writes in the tone columns it does not use.
constexpr const char* UNUSED_TONE = "88.5";
constexpr const char* UNUSED_CODE = "023";
// CHIRP writes a transmit frequency this far away as a split.
constexpr double SPLIT_MHZ = 70;

// The step of the grid the frequency lies on, of those most of CHIRP's
// radios take: 5 kHz first (146.525 MHz lies on both), then 6.25 kHz, else
// 2.5 kHz, on which the 7.5 kHz grid lies too.
std::string tuning_step(double mhz) {
  const long long hz10 = std::llround(mhz * 100000);  // in 10 Hz
  return hz10 % 500 == 0 ? "5.00" : hz10 % 625 == 0 ? "6.25" : "2.50";
}

// The group holding channel n.
int group_of(int n) {
  int last = 0;
  for (int g = 0; g < GROUPS; ++g) {
    last += channels.group_count[g];
    if (n <= last) return g + 1;
  }
  return GROUPS;
}

std::string text_of(const char* key, int n) { return setting("channels", key, n).text(); }

// CHIRP's tone columns for the channel: its mode, the tones and codes of
// the directions in use (the others as CHIRP leaves them), and the cross
// mode, as CHIRP sorts a pair of transmit and receive tones into them.
struct Tones {
  std::string mode, r_tone = UNUSED_TONE, c_tone = UNUSED_TONE, code = UNUSED_CODE, rx_code = UNUSED_CODE,
                    cross = "Tone->Tone";
};

Tones tones_of(int n) {
  Tones t;
  const std::string type = text_of("type", n), enc = text_of("encode", n), dec = text_of("decode", n);
  const bool sends = type != "none" && enc != "Off", hears = type != "none" && dec != "Off";
  if (!sends && !hears) return t;
  if (type == "CTCSS") {
    if (sends && !hears) {
      t.mode = "Tone";
      t.r_tone = enc;
    } else if (sends && enc == dec) {
      t.mode = "TSQL";
      t.c_tone = enc;
    } else {
      t.mode = "Cross";
      t.cross = sends ? "Tone->Tone" : "->Tone";
      if (sends) t.r_tone = enc;
      t.c_tone = dec;
    }
    return t;
  }
  if (sends && hears && enc == dec) {
    t.mode = "DTCS";
    t.code = enc;
    return t;
  }
  t.mode = "Cross";
  t.cross = sends && hears ? "DTCS->DTCS" : sends ? "DTCS->" : "->DTCS";
  if (sends) t.code = enc;
  if (hears) t.rx_code = dec;
  return t;
}

}  // namespace

std::string chirp_csv() {
  const std::vector<std::string>& columns = chirp_columns();
  std::string out = csv_record(columns);
  std::vector<bool> free_text(columns.size());
  free_text[1] = true;  // Name
  // The DCS data polarity of the Hardware page makes up for the radio's own
  // receiver and transmitter: every code is sent and heard as it is named.
  const std::string polarity = "NN";
  for (int n = 1; n <= total_chans && n <= channel_capacity(); ++n) {
    const Channel& c = channels.chan[n - 1];
    if (!c.enabled) continue;
    std::string duplex, offset = "0.000000";
    const double diff = c.tx_freq - c.rx_freq;
    if (c.tx_inhibit) {
      duplex = "off";
    } else if (std::fabs(diff) > SPLIT_MHZ || in_band(c.rx_freq) != in_band(c.tx_freq)) {
      duplex = "split";
      offset = printed("%.6f", c.tx_freq);
    } else if (std::fabs(diff) >= 0.5e-6) {
      duplex = diff > 0 ? "+" : "-";
      offset = printed("%.6f", std::fabs(diff));
    }
    const Tones t = tones_of(n);
    out += csv_record({std::to_string(n),
                       text_of("tag", n),
                       printed("%.6f", c.rx_freq),
                       duplex,
                       offset,
                       t.mode,
                       t.r_tone,
                       t.c_tone,
                       t.code,
                       polarity,
                       t.rx_code,
                       t.cross,
                       "FM",
                       tuning_step(c.rx_freq),
                       c.scan_list == 0 ? "S" : "",
                       c.power_low ? "1.0W" : "5.0W",
                       "group " + std::to_string(group_of(n)),
                       "",
                       "",
                       "",
                       ""},
                      free_text);
  }
  return out;
}

}  // namespace k52
