/*
 * Holds the flags and the current file name shared across the program.
 */
#include "state/globals.h"

#include <cstring>

std::int16_t privilege = 0;
std::int16_t com_port = 0;
std::int16_t lpt = 0;
std::int16_t def_cal = 0;
std::int32_t count_10ms = 0;
std::int16_t reset_vsb = 0;
std::int16_t band_xchg = 0;
std::int16_t mem_xchg = 0;
std::int16_t cpu_chg = 0;
std::int16_t data_edited = 0;
char curr_file[CURR_FILE_SIZE] = "DEFAULTV.K52";

// Repeats the initial values given above, so a changed default has to be changed in both places.
void reset_globals() {
  privilege = com_port = lpt = def_cal = 0;
  count_10ms = 0;
  reset_vsb = band_xchg = mem_xchg = cpu_chg = data_edited = 0;
  std::strcpy(curr_file, "DEFAULTV.K52");
}
