// Scanning: dual watch, the two resume times, talk back, revert channel and
// the user's scan edit.
#pragma once

#include <cstdint>

inline constexpr const char* dw_tab[] = {"500", "750", "1000", "1250", "1500", "1750",
                                         "2000", "2250", "2500", "2750", "3000"};
inline constexpr const char* scan1_tab[] = {"0.25", "0.5", "1", "2", "3", "4", "5", "6",
                                            "7", "8", "9", "10", "11", "12", "13", "14"};
inline constexpr const char* scan2_tab[] = {"2", "3", "4", "5", "6", "7", "8", "9",
                                            "10", "15", "20", "25", "30", "40", "50", "60"};
inline constexpr const char* revert_ch[] = {"Scan Release     ", "Home Channel     ",
                                            "PRI Channel      ", "Last Busy Channel"};

class ScanParams {
 public:
  std::int16_t dw_timer = 4;        // dw_tab
  std::int16_t resume_time1 = 3;    // scan1_tab
  std::int16_t resume_time2 = 3;    // scan2_tab
  std::int16_t talk_back = 0;       // Disabled / Enabled
  std::int16_t revert_channel = 0;  // revert_ch
  std::int16_t user_scan_edit = 0;  // Disabled / Enabled

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
};

extern ScanParams scan;
