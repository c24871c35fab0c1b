// The Hardware Parameters page and the hardware values of the status header.
// With dealer privilege only the band can be changed. The page has no hot
// keys.
#include <cstring>
#include <string>

#include "image/hardware.h"
#include "objects/rules.h"
#include "screens/edit.h"
#include "screens/hardware_page.h"
#include "ui/page.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/menu.h"
#include "ui/toolkit/zwindows.h"

namespace {

// Comments are the text, a run of spaces and the end text.
std::string comment(const char* text, int spaces, const char* end) {
  return std::string(text) + std::string(spaces, ' ') + end;
}

const std::string hw_comments[] = {
    comment("Change operating frequency band", 34, "<RETURN>"),
    comment("Master Oscillator Frequency", 38, "<RETURN>"),
    comment("First Intermediate Frequency Offset", 30, "0..99.9MHz"),
    comment("Hide Side/Low Side Injection", 37, "<RETURN>"),
    comment("Channel Spacing", 50, "<RETURN>"),
    comment("Power Save off Time", 44, "0..315 msec"),
    comment("DCS Receive Data Polarity", 40, "<RETURN>"),
    comment("DCS Transmit Data Polarity", 39, "<RETURN>"),
};

constexpr int OFF_TIME_MAX_MS = 315;

// Confirmed, the band change loads the new band's defaults; the main loop
// then reads that band's default file.
bool change_band(const LineContext&) {
  band_xchg = 0;
  {
    zDecision ask(6, 30, "Change frequency band?\nFrequencies will be invalid", warning_atr);
    if (!ask.choice()) return false;
  }
  band_xchg = 1;
  hardware.band = hardware.band == 1 ? 0 : 1;
  std::strcpy(curr_file, hardware.band == 1 ? "defaultu.k52" : "defaultv.k52");
  hardware.set_defaults(hardware.band);
  band_changed(hardware.band);
  return true;
}

bool edit_ref_xtal(const LineContext& at) {
  edit_pos_double(at, 5, 2, hardware.ref_xtal);
  return true;
}

bool edit_first_if(const LineContext& at) {
  edit_pos_double(at, 4, 1, hardware.first_if);
  return true;
}

// VHF cycles 0, 1, 3; UHF cycles 0, 2.
bool next_spacing(const LineContext&) {
  int s = hardware.spacing >= 0 && hardware.spacing < 3 ? hardware.spacing + 1 : 0;
  if (hardware.band == 1) {
    if (s == 1) s = 2;
    else if (s == 3) s = 0;
  } else if (s == 2) {
    s = 3;
  }
  hardware.spacing = static_cast<std::int16_t>(s);
  return true;
}

bool edit_off_time(const LineContext& at) {
  int ms = hardware.ps_off_time * 5;
  edit_number(at, 3, ms);
  hardware.ps_off_time = static_cast<std::int16_t>(clamp_to(ms, 0, OFF_TIME_MAX_MS) / 5);
  return true;
}

const PageLine hw_lines[] = {
    {"Freq Band", 0, hw_comments[0].c_str(), &hardware.band, band_str, "", nullptr, change_band},
    {"Ref XTAL", 0, hw_comments[1].c_str(), nullptr, {}, "",
     [] { return format_value("%5.2fMHz", hardware.ref_xtal); }, edit_ref_xtal},
    {"1st IF", 0, hw_comments[2].c_str(), nullptr, {}, "",
     [] { return format_value("%4.1fMHz", hardware.first_if); }, edit_first_if},
    {"Local Offset", 0, hw_comments[3].c_str(), &hardware.injection, inj_side},
    {"Chan Spacing", 0, hw_comments[4].c_str(), &hardware.spacing, spc_str, "", nullptr, next_spacing},
    {"Power Save off Time", 0, hw_comments[5].c_str(), nullptr, {}, "",
     [] { return format_value("%-3d msec", hardware.ps_off_time * 5); }, edit_off_time},
    {"DCS RX Data", 0, hw_comments[6].c_str(), &hardware.dcs_rx_polarity, dcs_data},
    {"DCS TX Data", 0, hw_comments[7].c_str(), &hardware.dcs_tx_polarity, dcs_data},
};

const PageSpec hw_spec{
    .row = 5, .col = 5, .value_col = 21, .line_len = 33, .title = "Hardware Parameters",
    .help_base = 49, .lines = hw_lines,
    .allowed = [] { return privilege == 1 ? all_lines(std::size(hw_lines)) : all_lines(1); },
    .shadow = true, .timer_closes = true, .hot_keys = false};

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
