#include "state/globals.h"

#include <cstring>
#include <vector>

#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"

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

namespace {

// Built on first use: the registering files may be initialised before this one.
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> list;
  return list;
}

}  // namespace

bool add_state_reset(void (*reset)()) {
  resets().push_back(reset);
  return true;
}

void reset_program_state() {
  zEQ.reset();
  privilege = com_port = lpt = def_cal = 0;
  count_10ms = 0;
  reset_vsb = band_xchg = mem_xchg = cpu_chg = data_edited = 0;
  std::strcpy(curr_file, "DEFAULTV.K52");
  scr::reset();
  for (void (*reset)() : resets()) reset();
}
