// The radio's synthesizer and receiver: band, reference oscillator, first IF,
// injection side, the pair of channel-spacing steps, power-save off time and
// DCS polarities; and the frequency arithmetic the channel editor uses.
#pragma once

#include <cstdint>

#include "image/values.h"

inline constexpr const char* band_str[] = {"VHF", "UHF"};
inline constexpr double lo_freq[] = {134.0, 400.0};
inline constexpr double hi_freq[] = {174.0, 512.0};
// Steps in units of 10 Hz, indexed by the spacing index.
inline constexpr std::int32_t chan_space1[] = {500, 500, 1000, 625};
inline constexpr std::int32_t chan_space2[] = {625, 750, 1250, 750};
inline constexpr const char* spc_str[] = {"5,6.25kHz  ", "5,7.5kHz   ", "10,12.5kHz ", "6.25,7.5kHz"};
inline constexpr const char* inj_side[] = {"Lower", "Upper"};
inline constexpr const char* dcs_data[] = {"Normal", "Inverted"};

class Hardware {
 public:
  Hardware();

  std::int16_t band = 0;       // 0 VHF, 1 UHF
  double ref_xtal = 0;         // MHz
  double first_if = 0;         // MHz, fixed per band; not stored in the image
  std::int16_t injection = 0;  // 0 lower side, 1 upper side
  std::int16_t spacing = 0;    // 0-3, the pair of steps
  std::int16_t ps_off_time = 0;  // 0-63, units of 5 ms
  std::int16_t dcs_rx_polarity = 0;  // 0 Normal, 1 Inverted
  std::int16_t dcs_tx_polarity = 0;

  // Band defaults for the object's own band (callers pass that band), the
  // Default Split of the miscellaneous parameters included. Any other band
  // number changes nothing.
  void set_defaults(int band);

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;

  // Clamps *mhz into the band and moves it up onto the nearer of the two
  // step grids; 0 = on the step-1 grid, 1 = on the step-2 grid.
  int check_freq(double* mhz) const;
  // 1 when a harmonic of the processor clock falls near the frequency.
  int rx_clk_shift(double* mhz) const;
  int tx_clk_shift(double* mhz) const;

  // Steps of the current spacing pair (units of 10 Hz).
  std::int32_t step1() const;
  std::int32_t step2() const;

 private:
  void band_defaults();
};

extern Hardware hardware;
