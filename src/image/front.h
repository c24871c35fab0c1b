// The front panel: set mode, the locks, the monitor key and the functions
// of the select knob and the keys [A] to [D].
#pragma once

#include <cstdint>

inline constexpr const char* key_str[] = {
    "None        ", "Group Up    ", "Scan        ", "Dual Watch  ", "Lo Power    ", "Talkaround  ",
    "Call/Reset  ", "TX Save off ", "Set         ", "Encryption  ", "Speed Dial  "};

class FrontParams {
 public:
  std::int16_t set_mode = 1;     // Disabled / Enabled
  std::int16_t ptt_lock = 0;     // Off / On
  std::int16_t dial_lock = 0;
  std::int16_t key_lock = 1;
  std::int16_t monitor_key = 1;  // Disabled / Enabled
  std::int16_t select_knob = 0;  // key_str
  std::int16_t key_a = 0;
  std::int16_t key_b = 0;
  std::int16_t key_c = 0;
  std::int16_t key_d = 0;

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
};

extern FrontParams front;
