// The settings that fit no other group (Default Split, home channel, DCS
// complement, power-on condition, PTT delay, bell, lamp, KORA) and the
// power-saving timers.
#pragma once

#include <cstdint>

inline constexpr const char* pwr_on[] = {"Backup ", "Home Ch", "PRI Ch ", "DW     ", "Scan   "};
inline constexpr const char* tot_pen[] = {"0 ", "6 ", "20", "60"};
inline constexpr const char* tot_rel[] = {"0", "2", "3", "5"};
inline constexpr const char* apo_tab[] = {"off   ", "0.5 Hr", "1 Hr  ", "8 Hrs "};
inline constexpr const char* rxsave_tab[] = {"ABS", "1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7"};
inline constexpr const char* ptt_delay_str[] = {"off     ", "300 Msec"};
inline constexpr const char* lamp_str[] = {"Key On", "5 Secs"};
inline constexpr const char* kora_time_str[] = {"25 Secs", "55 Secs"};

// The Default Split is kept between these bounds (MHz).
constexpr double SPLIT_MAX = 99.9;

class MiscParams {
 public:
  double split = 0.0;  // Default Split, MHz; travels in the data file, not in the image
  std::int16_t home_channel = 1;  // 1-based
  std::int16_t dcs_complement = 0;
  std::int16_t tx_timer = 1;       // 0: 0.5 minutes, else minutes
  std::int16_t penalty_timer = 0;  // tot_pen
  std::int16_t release_timer = 1;  // tot_rel
  std::int16_t apo_time = 0;       // apo_tab
  std::int16_t rx_save = 0;        // rxsave_tab
  std::int16_t power_on = 0;       // pwr_on
  std::int16_t ptt_delay = 0;
  std::int16_t bell = 0;
  std::int16_t lamp_mode = 0;
  std::int16_t kora_beep = 1;
  std::int16_t kora_tx_time = 0;

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
};

extern MiscParams misc;
