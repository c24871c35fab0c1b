/*
 * Fits frequencies and tags to what a channel can store and words the limits for error messages.
 * The band limits and the steps are read from hardware at each call, so the answers follow its
 * current values. set_frequency itself never asks in_band, so a caller has to do that first.
 */
#include "k52/channel_fit.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "image/misc.h"
#include "k52/values.h"

namespace k52 {

namespace {
constexpr const char* TAG_SPECIALS = " ()+-=*/[\\]:_";

std::string khz(int step) { return decimal_text(step / 100.0, 0) + " kHz"; }
}  // namespace

bool in_band(double mhz) {
  const int b = hardware.band == 1 ? 1 : 0;
  return mhz >= lo_freq[b] && mhz <= hi_freq[b];
}

std::string band_text() {
  const int b = hardware.band == 1 ? 1 : 0;
  return decimal_text(lo_freq[b], 0) + " to " + decimal_text(hi_freq[b], 0) + " MHz (" + band_str[b] + ")";
}

std::string grid_text() { return "on the " + khz(hardware.step1()) + " or the " + khz(hardware.step2()) + " step grid"; }

std::string frequency_text(double mhz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f", mhz);
  return buf;
}

void set_frequency(Channel& c, double mhz, bool receive) {
  if (receive) {
    c.rx_freq = mhz;
    c.rx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.rx_freq));
    c.rx_shift = static_cast<std::int16_t>(hardware.rx_clk_shift(&c.rx_freq));
    // Follows check_freq, which can move rx_freq up to the step grid, so the split is added to the
    // stored frequency.
    c.tx_freq = c.rx_freq + misc.split;
  } else {
    c.tx_freq = mhz;
  }
  c.tx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.tx_freq));
  if (hardware.band == 0) c.tx_shift = static_cast<std::int16_t>(hardware.tx_clk_shift(&c.tx_freq));
  c.set_fine_data(&c.tx_freq);
}

bool tag_text(const std::string& text, std::string& tag) {
  tag.clear();
  for (unsigned char c : text) {
    const char u = static_cast<char>(std::toupper(c));
    // strchr also finds the string's closing zero byte, so c is tested first to refuse a zero byte
    // in text.
    if (!(std::isdigit(c) || (u >= 'A' && u <= 'Z') || (c && std::strchr(TAG_SPECIALS, c)))) return false;
    tag += u;
  }
  return tag.size() <= TAG_CHARS;
}

std::string tag_chars_text() { return std::string("up to 8 of 0-9, A-Z and \"") + TAG_SPECIALS + "\""; }

}  // namespace k52
