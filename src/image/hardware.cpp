/*
 * Converts the radio's band, reference crystal and channel steps between usable values and image
 * bytes, and fits frequencies to the channel grid. Plain fields go through the bit map, while band
 * and crystal are derived: the band from a marker byte, the crystal from a divider multiplied by
 * the step. The spacing therefore has to be right before the divider is read or written. Choosing
 * a band resets the values that depend on it, including the split kept in misc.
 */
#include "image/hardware.h"

#include <cmath>

#include "image/misc.h"
#include "state/globals.h"

Hardware hardware;

namespace {

// Image bytes of the hardware parameters.
constexpr int REF1 = 52, REF2 = 54, BAND_CONST = 56, BAND_MARK = 58, DCS = 67;
constexpr unsigned char VHF_MARK = 0x1B, UHF_MARK = 0x43;

struct BandDefaults {
  std::int16_t spacing;
  double first_if, ref_xtal, split;
};
constexpr BandDefaults band_defaults_of[] = {
    {0, 17.7, 17.25, 0.0},  // VHF
    {2, 44.3, 12.8, 5.0},   // UHF
};

// The harmonic test differs for receive and transmit only in its constants.
struct ClockShift {
  double clock_hz, divider, half_window_hz, tolerance;
};
constexpr ClockShift rx_shift = {3579545.0, 4.0, 7500.0, 10000.0};
constexpr ClockShift tx_shift = {3686500.0, 46.0, 5000.0, 20000.0};

// Returns 1 when a clock harmonic lies within the half window of the frequency, widened by a share
// of it. For receive the step is 894886.25 Hz: at 150.34 MHz the nearest harmonic is number 168,
// at 150.34089 MHz, which is inside.
int clock_shift(const ClockShift& k, double mhz) {
  const double f = mhz * 1000000.0;
  if (f == 0) return 0;
  const double step = k.clock_hz / k.divider;
  // The nearest harmonic number, rounded as a cast to an integer would, but
  // without one: a frequency that is not a number compares false below.
  const double n = std::trunc(f / step + 0.5);
  const double h = n * step;
  const double lo = (f - k.half_window_hz) - (f - k.half_window_hz) / k.tolerance;
  const double hi = (f + k.half_window_hz) + (f + k.half_window_hz) / k.tolerance;
  return lo <= h && h <= hi ? 1 : 0;
}

// Reference divider for a step: the nearest whole number of steps.
void put_divider(unsigned char* at, double ref_xtal, std::int32_t step) {
  // Steps count in units of 10 Hz, so step / 100000 is in MHz: 12.8 MHz with a step of 500 gives
  // 2560, stored as 0x00, 0x0A.
  const long r = std::lround(ref_xtal / (step / 100000.0));
  at[0] = static_cast<unsigned char>(r & 0xFF);
  at[1] = static_cast<unsigned char>((r >> 8) & 0xFF);
}

#define HARDWARE_MAP_ROW(member, init, bits, row) BitField<Hardware>{&Hardware::member, TQ58_UNPAREN bits},
constexpr BitField<Hardware> hardware_map[] = {HARDWARE_FIELDS(HARDWARE_MAP_ROW, TQ58_SKIP)};
#undef HARDWARE_MAP_ROW

}  // namespace

// band must be set before band_defaults, which selects its row by it. Only the object's own
// members are written, so construction does not depend on misc existing yet.
Hardware::Hardware() {
  band = 0;
  band_defaults();
  dcs_rx_polarity = 1;
}

std::int32_t Hardware::step1() const { return chan_space1[spacing & 3]; }
std::int32_t Hardware::step2() const { return chan_space2[spacing & 3]; }

void Hardware::band_defaults() {
  // Any other band has no row in the table, and the current values stay.
  if (band != 0 && band != 1) return;
  const BandDefaults& d = band_defaults_of[band];
  spacing = d.spacing;
  first_if = d.first_if;
  injection = 0;
  ref_xtal = d.ref_xtal;
}

void Hardware::set_defaults(int) {
  if (band != 0 && band != 1) return;
  band_defaults();
  misc.split = band_defaults_of[band].split;
}

void Hardware::extract(const unsigned char* image) {
  unpack_fields<Hardware>(*this, image, hardware_map);
  // The threshold lies between the two marks that format writes, 0x1B and 0x43.
  band = image[BAND_MARK] > 0x24 ? 1 : 0;
  // The divider is 13 bits, low byte first; the top three bits of the second byte are masked off.
  const int r = (image[REF1 + 1] & 0x1F) << 8 | image[REF1];
  ref_xtal = static_cast<double>(r) * chan_space1[spacing] / 100000;
  first_if = band == 1 ? 44.3 : 17.7;
}

void Hardware::format(unsigned char* image) const {
  pack_fields<Hardware>(*this, image, hardware_map);
  if (band == 1) {
    image[BAND_MARK] = UHF_MARK;
    image[BAND_CONST] = 0xB0;
    image[BAND_CONST + 1] = 0x98;
    // ORed rather than assigned, because this byte also holds bits that are not set here.
    if (spacing == 0) image[DCS] |= 0x04;
  } else {
    image[BAND_MARK] = VHF_MARK;
    image[BAND_CONST] = 0x10;
    image[BAND_CONST + 1] = 0x02;
  }
  put_divider(image + REF1, ref_xtal, step1());
  put_divider(image + REF2, ref_xtal, step2());
}

void Hardware::mark_owned(unsigned char* mask) {
  mark_fields<Hardware>(mask, hardware_map);
  for (int i = REF1; i <= BAND_MARK; ++i) mask[i] = 0xFF;
  mask[DCS] |= 0x04;
}

int Hardware::check_freq(double* mhz) const {
  const int b = band == 1 ? 1 : 0;
  // Written as a negated comparison so that a NaN also becomes the lower limit, before the
  // conversion to an integer that could not take it.
  if (!(*mhz >= lo_freq[b]))  // below the band, or not a number
    *mhz = lo_freq[b];
  else if (*mhz > hi_freq[b])
    *mhz = hi_freq[b];
  std::int32_t n = static_cast<std::int32_t>(*mhz * 100000);
  const std::int32_t s1 = step1(), s2 = step2();
  int result;
  // The second step is tried first, so a frequency on both grids returns 1.
  if (n % s2 == 0) {
    result = 1;
  } else if (n % s1 == 0) {
    result = 0;
  } else {
    // Off both grids, the next higher multiple of each step competes and the nearer wins, a tie
    // going to the first. With steps 500 and 625, 15000300 would choose 15000500 over 15000625 and
    // return 0.
    const std::int32_t c1 = (n / s1 + 1) * s1;
    const std::int32_t c2 = (n / s2 + 1) * s2;
    if (c1 - n > c2 - n) {
      n = c2;
      result = 1;
    } else {
      n = c1;
      result = 0;
    }
  }
  *mhz = n / 100000.0;
  return result;
}

int Hardware::rx_clk_shift(double* mhz) const { return clock_shift(rx_shift, *mhz); }
int Hardware::tx_clk_shift(double* mhz) const { return clock_shift(tx_shift, *mhz); }
