// The program-wide state shared between the main loop, the pages and the
// operations: the flags that pass between them and the current file name.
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

constexpr int CURR_FILE_SIZE = 80;  // 79 characters and the terminator
extern char curr_file[CURR_FILE_SIZE];

// These globals back to their values at program load.
void reset_globals();
