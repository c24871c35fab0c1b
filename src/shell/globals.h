// The program-wide state shared between the main loop and the pages.
#pragma once

#include <cstdint>

extern std::int16_t privilege;    // 0 dealer, 1 manufacturer
extern std::int16_t com_port;     // 0..3 = COM1..COM4
extern std::int16_t lpt;          // 0..1 = LPT1, LPT2
extern std::int16_t def_cal;      // -df: download header gets bit 3
extern std::int32_t count_10ms;   // calibration loop iterations per 1/100 s
extern std::int16_t reset_vsb;    // set at every screen build
extern std::int16_t band_xchg;    // the hardware page changed the band
extern std::int16_t mem_xchg;     // the option page changed the memory size
extern std::int16_t cpu_chg;      // the signalling form (Sub CPU) changed
extern std::int16_t data_edited;  // edited since last read or save
extern std::int16_t mem_size;     // 1 = 2048-byte radio, 0 = 1024 bytes
extern const std::int16_t mkt_options;  // items of the marketing page

constexpr int CURR_FILE_SIZE = 80;  // 79 characters and the terminator
extern char curr_file[CURR_FILE_SIZE];

// Back to the values at program load (tests).
void reset_globals();
