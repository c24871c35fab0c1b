// The Hardware Parameters page and the hardware values of the status
// header. With dealer privilege only the band can be changed. The page has
// no hot keys.
#include "screens/hardware_page.h"

#include <cstring>

#include "image/hardware.h"
#include "screens/edit.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/menu.h"
#include "ui/page.h"
#include "ui/toolkit/zwindows.h"

namespace {

// Confirmed, the band change loads the new band's defaults; the main loop
// then reads that band's default file.
bool change_band(const LineContext&) {
  band_xchg = 0;
  {
    zDecision ask(6, 30, "Change frequency band?\nFrequencies will be invalid", warning_atr);
    if (!ask.choice()) return false;
  }
  band_xchg = 1;
  const SettingRef band = setting("hardware", "band");
  band.store(band.next_index());
  std::strcpy(curr_file, hardware.band == 1 ? "defaultu.k52" : "defaultv.k52");
  return true;
}

const PageLine hw_lines[] = {{"band", change_band}};

const PageSpec hw_spec{.row = 5,
                       .col = 5,
                       .value_col = 21,
                       .line_len = 33,
                       .title = "Hardware Parameters",
                       .section = "hardware",
                       .lines = hw_lines,
                       .every_row = true,
                       .shadow = true,
                       .timer_closes = true,
                       .hot_keys = false};

Page hw_page(hw_spec);

}  // namespace

HardwarePage hardware_page;

void HardwarePage::edit() { edit_page(hw_page); }
void HardwarePage::gen_opt(int item) { hw_page.gen(item); }

void HardwarePage::disp_params() const {
  const Hardware& h = hardware;
  scr::field(6, STATUS_LEFT_COL, STATUS_LEFT_WIDTH, "%-13s", ValueList(band_str).text(h.band).c_str());
  scr::field(4, STATUS_MID_COL, STATUS_MID_WIDTH, "%-7s", ValueList(spc_str).text(h.spacing).c_str());
  scr::field(5, STATUS_MID_COL, STATUS_MID_WIDTH, "%4.1fMHz", h.first_if);
  scr::field(6, STATUS_MID_COL, STATUS_MID_WIDTH, "%-5.2fMHz", h.ref_xtal);
}
