// The radio's synthesizer and receiver: band, reference oscillator, first IF,
// injection side, the pair of channel-spacing steps, power-save off time and
// DCS polarities; and the frequency arithmetic the channel editor uses.
#pragma once

#include <cstdint>

#include "image/bitfield.h"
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

// The hardware parameters. With dealer privilege only the band can be
// changed; the reference oscillator, the injection side, the spacing, the
// off time and the DCS polarities are the manufacturer's. The first IF is
// not stored: it follows the band at every load, though the page lets the
// manufacturer set it for the packing of the channel frequencies until then.
// The page has no hot keys.
#define HARDWARE_FIELDS(BITS, OWN)                                                                                  \
  /* Byte 58 above 24h is UHF; the band also writes its constants into bytes 56 and 57 and, for UHF on the          \
     first spacing pair, byte 67 bit 2. */                                                                          \
  OWN(band,                                                                                                         \
      (.label = "Freq Band", .field = &hardware.band, .list = band_str, .changed = band_rule, .help = 50,           \
       .comment = "Change operating frequency band                                  <RETURN>", .print = "Band:"))   \
  /* Bytes 52-53 hold the reference divider of step 1 (13 bits), bytes 54-55 that of step 2. */                     \
  OWN(ref_xtal, (.label = "Ref XTAL", .who = Who::MANUFACTURER, .kind = Kind::DECIMAL, .real = &hardware.ref_xtal,  \
                 .unit = "MHz", .dhi_now = ref_xtal_max, .decimals = 2, .same = same_reference, .help = 51,         \
                 .comment = "Master Oscillator Frequency                                      <RETURN>",            \
                 .page_format = "%5.2fMHz", .width = 5, .recut = true, .print = "Ref Xtal:"))                       \
  OWN(first_if, (.label = "1st IF", .who = Who::MANUFACTURER, .keep = Keep::DERIVED, .kind = Kind::DECIMAL,         \
                 .real = &hardware.first_if, .unit = "MHz", .dhi = 99.9, .decimals = 1,                             \
                 .follows = "the band (17.7 MHz VHF, 44.3 MHz UHF)", .help = 52,                                    \
                 .comment = "First Intermediate Frequency Offset                              0..99.9MHz",          \
                 .page_format = "%4.1fMHz", .width = 4, .print = "First IF:"))                                      \
  BITS(injection, 0, (59, 5, 1),                                                                                    \
       (.label = "Local Offset", .who = Who::MANUFACTURER, .list = inj_side, .help = 53,                            \
        .comment = "Hide Side/Low Side Injection                                     <RETURN>"))                    \
  BITS(spacing, 0, (59, 6, 2),                                                                                      \
       (.label = "Chan Spacing", .who = Who::MANUFACTURER, .list = spc_str, .allowed = spacing_of_band, .help = 54, \
        .comment = "Channel Spacing                                                  <RETURN>",                     \
        .print = "Channel Spacing:"))                                                                               \
  /* Units of 5 ms. */                                                                                              \
  BITS(ps_off_time, 0, (63, 0, 6),                                                                                  \
       (.label = "Power Save off Time", .who = Who::MANUFACTURER, .kind = Kind::NUMBER, .unit = "msec", .hi = 315,  \
        .scale = 5, .help = 55,                                                                                     \
        .comment = "Power Save off Time                                            0..315 msec",                    \
        .page_format = "%-3d msec", .width = 3))                                                                    \
  /* The bit is set for Normal. */                                                                                  \
  BITS(dcs_rx_polarity, 0, (67, 1, 1, 0, true),                                                                     \
       (.label = "DCS RX Data", .who = Who::MANUFACTURER, .list = dcs_data, .help = 56,                             \
        .comment = "DCS Receive Data Polarity                                        <RETURN>"))                    \
  BITS(dcs_tx_polarity, 0, (67, 0, 1),                                                                              \
       (.label = "DCS TX Data", .who = Who::MANUFACTURER, .list = dcs_data, .help = 57,                             \
        .comment = "DCS Transmit Data Polarity                                       <RETURN>"))

class Hardware {
 public:
  Hardware();

  std::int16_t band = 0;  // 0 VHF, 1 UHF
  double ref_xtal = 0;    // MHz
  double first_if = 0;    // MHz, fixed per band; not stored in the image
  HARDWARE_FIELDS(TQ58_DECLARE_MEMBER, TQ58_SKIP)

  // Band defaults for the object's own band (callers pass that band), the
  // Default Split of the miscellaneous parameters included. Any other band
  // number changes nothing.
  void set_defaults(int band);

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
  // Marks the image bits the object owns.
  static void mark_owned(unsigned char* mask);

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
