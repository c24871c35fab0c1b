/*
 * Carries out what follows from a changed setting, and checks or converts typed values, working
 * directly on the shared hardware, option, channels, misc and signal_params objects. The rule
 * functions run once the new value is in its object: they read it there, and subcpu_rule gets the
 * old one as its argument. Group edits keep channels.left at the capacity less the allocated
 * channels. allocate_group does not touch total_chans, which is out of date until allocation_done
 * or recount_groups runs.
 */
#include "objects/rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "image/misc.h"
#include "image/option.h"
#include "objects/setting.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "state/globals.h"

// ------------------------------------------------------------- band

void band_changed(int band) {
  // The hardware defaults go in first, because channel frequencies are computed from the band, IF,
  // spacing and injection side.
  hardware.set_defaults(band);
  channels.zero_freqs(band, 0);
}

void band_rule(int) { band_changed(hardware.band); }

namespace {
constexpr long DIVIDER_MAX = 8191;
// Steps are in units of 10 Hz, so step / 100000.0 is in MHz: 12.8 MHz with a step of 500 (5 kHz)
// gives 2560.
long divider(double mhz, std::int32_t step) { return std::lround(mhz / (step / 100000.0)); }
}  // namespace

double ref_xtal_max() { return static_cast<double>(DIVIDER_MAX * hardware.step1()) / 100000; }

bool same_reference(double a, double b) {
  return divider(a, hardware.step1()) == divider(b, hardware.step1()) &&
         divider(a, hardware.step2()) == divider(b, hardware.step2());
}

// ------------------------------------------------------ memory size

// The allocation starts afresh with all channels of the new memory size in
// group 1; a home channel the radio no longer has goes back to channel 1,
// as after an allocation edit.
void memory_changed() {
  channels.allocate_all();
  if (mem_size == 1) channels.zero_freqs(hardware.band, 1);
  if (total_chans < misc.home_channel) misc.home_channel = 1;
}

void extend_eeprom_rule(int) {
  mem_size = memory_size_of(option);
  memory_changed();
}

// ---------------------------------------------------------- Sub CPU

void subcpu_changed(int subcpu) {
  signal_params.reset_page_codes(subcpu);
  channels.subcpu_changed(subcpu);
}

void subcpu_rule(int old) {
  const int now = option.subcpu;
  if (now != 0 || old == 1) subcpu_changed(now);
  // Only entering or leaving the two-tone form (subcpu 1) sets the flag; a change between 0 and 2
  // leaves it as it is.
  if ((old == 1) != (now == 1)) cpu_chg = 1;
}

// -------------------------------------------------------- signalling

bool page_code_fits(const char* text) {
  return text[0] == '-' || code_length(text, PAGE_CODE_CHARS) == PAGE_CODE_CHARS;
}

void put_page_code(int i, const char* text) {
  // Exactly PAGE_CODE_CHARS bytes are read, so a text starting with '-' must be that long too.
  std::memcpy(signal_params.page_codes[i], text, PAGE_CODE_CHARS);
  signal_params.page_codes[i][PAGE_CODE_CHARS] = '\0';
  if (signal_params.page_codes[i][0] == '-') signal_params.page_dec[i] = 0;
}

void tone_format_rule(int) {
  // Clearing the group alone undefines a code, since code_defined looks at no other byte in the
  // two-tone form.
  for (unsigned char* code : signal_params.page_codes) code[TT_GROUP] = NO_GROUP;
}

bool code_defined(int k) {
  if (k < 1 || k > PAGE_CODES) return false;
  const unsigned char* code = signal_params.page_codes[k - 1];
  // Bytes left over from the paging form are no group in the two-tone form.
  return two_tone_form() ? code[TT_GROUP] != NO_GROUP && code[TT_GROUP] <= USER_GROUP : code[0] != '-';
}

// ----------------------------------------------------------- channels

void set_channel_frequency(Channel& c, double mhz, bool receive) {
  if (receive) {
    c.rx_freq = mhz;
    c.rx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.rx_freq));
    c.rx_shift = static_cast<std::int16_t>(hardware.rx_clk_shift(&c.rx_freq));
    // The split is added to the receive frequency after check_freq has fitted it; the sum may be
    // off the step grid, so it is fitted again below. A transmit edit leaves the receive side
    // alone.
    c.tx_freq = c.rx_freq + misc.split;
  } else {
    c.tx_freq = mhz;
  }
  c.tx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.tx_freq));
  if (hardware.band == 0) c.tx_shift = static_cast<std::int16_t>(hardware.tx_clk_shift(&c.tx_freq));
  c.set_fine_data(&c.tx_freq);
}

namespace {
constexpr const char* TAG_SPECIALS = " ()+-=*/[\\]:_";
std::string khz(int step) { return decimal_text(step / 100.0, 0) + " kHz"; }
}  // namespace

// Compares the grid points below and above on both step grids. With steps 500 and 625, 145.003 MHz
// is n = 14500300, the candidates are 14500000, 14500500 and 14500625, and the result is 145.005.
double nearest_grid_frequency(double mhz) {
  const double n = mhz * 100000;  // in 10 Hz
  double best = 0, distance = -1;
  for (const std::int32_t step : {hardware.step1(), hardware.step2()}) {
    for (const double k : {std::floor(n / step), std::ceil(n / step)}) {
      const double d = std::fabs(k * step - n);
      // A negative distance means no candidate yet; a tie goes to the higher frequency.
      if (distance < 0 || d < distance - 1e-6 || (std::fabs(d - distance) <= 1e-6 && k * step > best)) {
        best = k * step;
        distance = d;
      }
    }
  }
  return best / 100000;
}

bool in_band(double mhz) {
  const int b = hardware.band == 1 ? 1 : 0;
  return mhz >= lo_freq[b] && mhz <= hi_freq[b];
}

std::string band_text() {
  const int b = hardware.band == 1 ? 1 : 0;
  return decimal_text(lo_freq[b], 0) + " to " + decimal_text(hi_freq[b], 0) + " MHz (" + band_str[b] + ")";
}

std::string grid_text() {
  return "on the " + khz(hardware.step1()) + " or the " + khz(hardware.step2()) + " step grid";
}

std::string frequency_text(double mhz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f", mhz);
  return buf;
}

bool tag_text(std::string_view text, std::string& tag) {
  tag.clear();
  for (unsigned char c : text) {
    const char u = static_cast<char>(std::toupper(c));
    // strchr also finds the terminating zero, so a null character has to be ruled out first.
    if (!(std::isdigit(c) || (u >= 'A' && u <= 'Z') || (c && std::strchr(TAG_SPECIALS, c)))) return false;
    tag += u;
  }
  return tag.size() <= TAG_CHARS;
}

std::string tag_chars_text() { return std::string("up to 8 of 0-9, A-Z and \"") + TAG_SPECIALS + "\""; }

int tone_index(int type, std::string_view text) {
  if (loose(text) == "off") return 0;
  if (type == 2) {
    // Short codes are filled with leading zeros, so 23 finds the entry 023.
    std::string code = trim(text);
    while (!code.empty() && code.size() < 3) code = "0" + code;
    for (int i = 1; i < DCS_CODES; ++i)
      if (code == dcs_tab[i]) return i;
    return -1;
  }
  double hz = 0;
  if (!parse_number(text, "Hz", hz)) return -1;
  for (int i = 1; i < CTCSS_TONES; ++i)
    if (std::fabs(std::strtod(ctcss_tab[i], nullptr) - hz) < 0.05) return i;
  return -1;
}

// ------------------------------------------------------------- groups

void recount_groups() {
  const int total = channels.allocated();
  total_chans = static_cast<std::int16_t>(total);
  channels.left = channel_capacity() - total;
}

bool group_flag_allowed(int g, int f) {
  return f == 0 || (channels.group_count[g] > 0 && (f == 1 || option.subcpu == 2));
}

bool allocate_group(int g, int k) {
  // The group's own channels go back first, so k is tested against all that the other groups
  // leave. With a capacity of 40 and groups of 30 and 10, asking 15 for the second finds 10 left:
  // it keeps its 10 and the result is false.
  channels.left += channels.group_count[g];
  k = k < 0 ? 0 : k > MAX_CHANNELS ? MAX_CHANNELS : k;
  const bool fits = channels.left - k >= 0;
  if (fits) channels.group_count[g] = static_cast<signed char>(k);
  channels.left -= channels.group_count[g];
  // No group has a channel now, so this one gets one and the radio is never without channels; the
  // result is still true.
  if (channels.left == channel_capacity()) {
    channels.group_count[g] = 1;
    channels.left -= 1;
  }
  if (channels.group_count[g] == 0) channels.group_flag[g] = 0;
  return fits;
}

int next_group_flag(int g) {
  const int f = channels.group_flag[g];
  // Flag 0 is allowed for every group, so the loop ends: with subcpu 0, flag 1 tries 2, is refused
  // and lands on 0.
  for (int next = f >= 0 && f < 2 ? f + 1 : 0;; next = 0)
    if (group_flag_allowed(g, next)) return next;
}

void allocation_done() {
  total_chans = static_cast<std::int16_t>(channels.allocated());
  // A home channel equal to total_chans is the last channel and stays.
  if (total_chans < misc.home_channel) misc.home_channel = 1;
}
