// The radio's features and accessories. Extend EEPROM decides the memory size
// (mem_size), Sub CPU whether the signalling uses paging or two-tone codes.
#pragma once

#include <cstdint>

inline constexpr const char* yesno_str[] = {"Yes", "No "};  // 0 Yes: the image bit is 1 for "No "
inline constexpr const char* cpu_str[] = {"No      ", "2Tone   ", "KR-Trunk"};
inline constexpr const char* scan_list_str[] = {"Dealer", "User  "};
constexpr int SQ_THRESHOLD_MAX = 12;

class OptionParams {
 public:
  std::int16_t tag = 1;                // Off / On
  std::int16_t lighting = 1;
  std::int16_t beep = 1;
  std::int16_t scan_list = 0;          // Dealer / User
  std::int16_t kora = 0;
  std::int16_t lock = 0;
  std::int16_t encryption_func = 0;
  std::int16_t encryption_device = 1;  // yesno_str
  std::int16_t sq_threshold = 8;       // 0-12
  std::int16_t ctcss_device = 1;       // yesno_str
  std::int16_t extend_eeprom = 1;      // yesno_str
  std::int16_t subcpu = 0;             // cpu_str

  // Also sets mem_size, and cpu_chg when the signalling form changes.
  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
};

extern OptionParams option;

// The memory size the options give: 1 (2048 bytes) with the extended
// EEPROM, else 0 (1024 bytes).
inline std::int16_t memory_size_of(const OptionParams& o) { return o.extend_eeprom == 0 ? 1 : 0; }

// 1 = 2048-byte radio (extended EEPROM), 0 = 1024 bytes; set while unpacking
// and by an upload.
extern std::int16_t mem_size;
