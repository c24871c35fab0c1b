// The Miscellaneous and Power Saving pages, and the Split of the status
// header.
#include "channels/channel1.h"
#include "image/misc.h"
#include "screens/edit.h"
#include "screens/misc_page.h"
#include "ui/page.h"
#include "ui/colors.h"
#include "ui/menu.h"

namespace {

// The Transmit Timer index is the time in minutes, but 0 is half a minute.
constexpr const char* tx_timer_str[] = {"0.5 Mins", "  1 Mins", "  2 Mins", "  3 Mins",
                                        "  4 Mins", "  5 Mins", "  6 Mins", "  7 Mins"};

// The split as the page and the status header draw it: a value from a file
// beyond what can be typed shows as the nearest limit (it is kept as read).
double shown_split() {
  return misc.split != misc.split ? misc.split : clamp_to(misc.split, -SPLIT_MAX, SPLIT_MAX);
}

// Stored as typed within the limits; Esc keeps whatever was there.
bool edit_split(const LineContext& at) {
  double v = shown_split();
  if (edit_double(at, 5, 1, v) == 0) return false;
  misc.split = clamp_to(v, -SPLIT_MAX, SPLIT_MAX);
  return true;
}

// Stored only when it names an allocated channel; otherwise nothing changes.
bool edit_home_channel(const LineContext& at) {
  int v = misc.home_channel;
  edit_number(at, 3, v);
  if (v < 1 || v > total_chans) return false;
  misc.home_channel = static_cast<std::int16_t>(v);
  return true;
}

const PageLine misc_lines[] = {
    {"Default Split", hotkey('D', 0),
     "Automatic offset above RX applied to TX frequency          -99.9 .. +99.9MHz", nullptr, {}, "",
     [] { return format_value("%-5.1f MHz", shown_split()); }, edit_split},
    {"Home Channel #", hotkey('H', 0),
     "Home Channel Number                                           1 .. 40/102", nullptr, {}, "",
     [] { return format_value("%-3d", misc.home_channel); }, edit_home_channel, menu3_atr},
    {"DCS Complement", hotkey('C', 0),
     "DCS Complement Enabled/Disabled                                  <RETURN>", &misc.dcs_complement, dis_en},
    {"Power On Condition", hotkey('P', 0),
     "Power On Condition                                               <RETURN>", &misc.power_on, pwr_on},
    {"PTT Delay", hotkey('T', 1),
     "Delay Time after PTT release and before transmitter shut off     <RETURN>", &misc.ptt_delay, ptt_delay_str},
    {"Bell", hotkey('B', 0),
     "Eanble/Dsiable Bell                                              <RETURN>", &misc.bell, off_on},
    {"Lamp mode", hotkey('L', 0),
     "Lamp mode                                                        <RETURN>", &misc.lamp_mode, lamp_str},
    {"KORA Beep", hotkey('A', 3),
     "KORA Beep                                                        <RETURN>", &misc.kora_beep, off_on},
    {"KORA TX Time", hotkey('R', 2),
     "KORA transmit time (25 secs or 55 secs)                          <RETURN>", &misc.kora_tx_time,
     kora_time_str},
};

const PageLine ps_lines[] = {
    {"Transmit Timer", hotkey('T', 0),
     "Maximum transmit time allowed when TOT is select for a channel 0.5 .. 7 mins", &misc.tx_timer, tx_timer_str},
    {"Penalty Timer", hotkey('P', 0),
     "Transmit inhibit time applied when TOT is violated              0 .. 60 secs", &misc.penalty_timer, tot_pen,
     " Secs"},
    {"Release Timer", hotkey('R', 0),
     "Transmit inhibit time applied after releasing PTT button        0 ... 5 secs", &misc.release_timer, tot_rel,
     " Secs"},
    {"APO Time mode", hotkey('A', 0),
     "Automatic Power Off after APO Time expired                      0 ... 8 hrs ", &misc.apo_time, apo_tab},
    {"Receive Save mode", hotkey('E', 2),
     "Determine the proportion of receiver on and off time                <RETURN>", &misc.rx_save, rxsave_tab},
};

const PageSpec misc_spec{
    .row = 4, .col = 20, .value_col = 19, .line_len = 34, .title = "Miscellaneous",
    .help_base = 122, .lines = misc_lines};

const PageSpec ps_spec{
    .row = 4, .col = 20, .value_col = 19, .line_len = 34, .title = "Power Saving",
    .help_base = 105, .lines = ps_lines};

Page page(misc_spec);

Page ps_page(ps_spec);

}  // namespace

MiscPage misc_page;

void MiscPage::edit() { edit_page(page); }
void MiscPage::gen_menu(int item) { page.gen(item); }
void MiscPage::psedit() { edit_page(ps_page); }
void MiscPage::gen_ps_menu(int item) { ps_page.gen(item); }

void MiscPage::disp_params() const {
  if (misc.split != 0)
    scr::field(7, STATUS_MID_COL, STATUS_MID_WIDTH, "%4.1fMhz ", shown_split());
  else
    scr::field(7, STATUS_MID_COL, STATUS_MID_WIDTH, "Simplex ");
}
