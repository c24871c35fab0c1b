#include "shell/tq58.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "dialogs/crit_err.h"
#include "files/names.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "objects/objects.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "screens/chanaloc.h"
#include "screens/channel_grid.h"
#include "screens/disc.h"
#include "screens/dump.h"
#include "screens/front_page.h"
#include "screens/hardware_page.h"
#include "screens/marketing_page.h"
#include "screens/misc_page.h"
#include "screens/option_page.h"
#include "screens/printout.h"
#include "screens/radio.h"
#include "screens/scan_page.h"
#include "screens/signal_page.h"
#include "shell/config.h"
#include "shell/screen.h"
#include "signalling/signal.h"
#include "state/globals.h"
#include "ui/help_request.h"
#include "ui/mensys.h"
#include "ui/menu.h"
#include "ui/toolkit/zceh.h"
#include "ui/toolkit/zclock.h"
#include "ui/toolkit/zwindows.h"
#include "ui/ztui.h"

const char* const VERSION = TQ58_VERSION;
const char* const help_line = "F1 for Help   F2 for Next Group   F3 for DCS Complement   F10 for Menus";

namespace {

int first_entry = 1;

constexpr int CMD_EXIT = cmd(FILES_MENU, 8);

// What a command asks of the main loop.
enum Outcome { GO_ON, REBUILD };

// The commands of the menus; a code not among them only redraws the status
// values.
struct Command {
  int code;
  Outcome (*run)();
};

// A load, an upload or a band change in the other signalling form needs
// the other menu bar.
Outcome rebuild_on(int changed) {
  if (!changed) return GO_ON;
  cpu_chg = 0;
  return REBUILD;
}

Outcome run_printout() {
  printout();
  return GO_ON;
}
Outcome run_configure() { return configure() ? REBUILD : GO_ON; }

Outcome run_hardware() {
  hardware_page.edit();
  if (band_xchg) {
    band_xchg = 0;
    // The hardware page named the new band's default file.
    const bool read = disc_read(curr_file);
    if (read)
      extract(eeprom_data);
    else
      std::strcpy(curr_file, "            ");
    // The new band's file may bring the other signalling form: the
    // Signalling menu must offer that form's pages before any is opened.
    if (cpu_chg) return rebuild_on(cpu_chg);
    if (read) {
      channel_grid.show_new_data();
      return GO_ON;
    }
  }
  channel_grid.draw_page();
  return GO_ON;
}

Outcome run_option() {
  int r = option_page.edit();
  if (mem_xchg) {
    // The allocation was reset to one group: its title changed too.
    channel_grid.title();
    channel_grid.draw_page();
    mem_xchg = 0;
  }
  if (!r) return GO_ON;
  cpu_chg = 0;
  return REBUILD;
}

Outcome run_load() { return rebuild_on(disc_load()); }
Outcome run_upload() { return rebuild_on(upload()); }
Outcome run_save() {
  disc_save();
  return GO_ON;
}
Outcome run_download() {
  download();
  return GO_ON;
}

Outcome run_scan() {
  scan_page.edit();
  return GO_ON;
}
Outcome run_power_saving() {
  misc_page.psedit();
  return GO_ON;
}
Outcome run_front() {
  front_page.edit();
  return GO_ON;
}
Outcome run_marketing() {
  mkt_page.edit();
  return GO_ON;
}
Outcome run_misc() {
  misc_page.edit();
  return GO_ON;
}
Outcome run_ani() {
  signal_page.ani_edit();
  return GO_ON;
}
Outcome run_dtmf() {
  signal_page.dtmf_edit();
  return GO_ON;
}
Outcome run_dtmf_code() {
  signal_page.dtmfc_edit();
  return GO_ON;
}
Outcome run_paging_code() {
  signal_page.page_edit();
  return GO_ON;
}
Outcome run_2tone() {
  signal_page.edit_2tone();
  return GO_ON;
}
Outcome run_2tone_table() {
  signal_page.edit_2tone_cd();
  return GO_ON;
}
Outcome run_about() {
  about();
  return GO_ON;
}
Outcome run_other_help() {
  show_help(GENERAL_HELP_TOPIC);
  return GO_ON;
}
Outcome run_groups() {
  channel_grid.edit_group();
  return GO_ON;
}
// With twelve channels or fewer the list editors are short menus.
Outcome run_txclk() {
  edit_channel_list(ChannelList::TX_CLOCK);
  return GO_ON;
}
Outcome run_rxclk() {
  edit_channel_list(ChannelList::RX_CLOCK);
  return GO_ON;
}
Outcome run_kora() {
  edit_channel_list(ChannelList::KORA);
  return GO_ON;
}

const Command commands[] = {
    {cmd(FILES_MENU, 1), run_load},         {cmd(FILES_MENU, 2), run_save},
    {cmd(FILES_MENU, 4), run_printout},     {cmd(FILES_MENU, 6), run_configure},
    {cmd(COMMON_MENU, 1), run_hardware},    {cmd(COMMON_MENU, 2), run_option},
    {cmd(COMMON_MENU, 3), run_scan},        {cmd(COMMON_MENU, 4), run_power_saving},
    {cmd(COMMON_MENU, 5), run_front},       {cmd(COMMON_MENU, 6), run_marketing},
    {cmd(COMMON_MENU, 7), run_misc},        {cmd(SIGNAL_MENU, 1), run_ani},
    {cmd(SIGNAL_MENU, 2), run_dtmf},        {cmd(SIGNAL_MENU, 3), run_dtmf_code},
    {cmd(SIGNAL_MENU, 4), run_paging_code}, {cmd(SIGNAL_MENU, 5), run_2tone},
    {cmd(SIGNAL_MENU, 6), run_2tone_table}, {cmd(HELP_MENU, 1), run_about},
    {cmd(HELP_MENU, 2), run_other_help},    {cmd(RADIO_MENU, 1), run_upload},
    {cmd(RADIO_MENU, 2), run_download},     {cmd(CHANNEL_MENU, 1), run_groups},
    {cmd(CHANNEL_MENU, 2), run_txclk},      {cmd(CHANNEL_MENU, 3), run_rxclk},
    {cmd(CHANNEL_MENU, 4), run_kora},
};

// Keys the main screen takes before the channel grid sees them (Ctrl+F1,
// quit, is handled by the loop itself).
struct GlobalKey {
  int code;
  void (*run)();
};
const GlobalKey global_keys[] = {
    {key::F1, [] { channel_grid.help(); }},
    {key::F2, [] { channel_grid.inc_group(); }},
    {key::ShiftF9, dump_data},
};

// An event the menus did not use: a global key, else the channel grid's
// (Channels::process_event, and Channels::scroll first for the mouse).
void hand_off(const zEvent& ev, int buttons) {
  if (ev.kind != platform::EV_KEY) {
    const int r = channel_grid.scroll(ev, buttons);
    if (r == MENU_NOT_USED || r == MENU_CLOSED) channel_grid.process_event(ev);
    return;
  }
  for (const GlobalKey& k : global_keys)
    if (k.code == ev.code) {
      k.run();
      return;
    }
  channel_grid.process_event(ev);
}

Outcome dispatch(int code) {
  for (const Command& c : commands)
    if (c.code == code) return c.run();
  return GO_ON;
}

struct HelpTopic {
  int request, topic;
};
const HelpTopic help_topics[] = {
    {help_cmd(FILES_MENU, 1), 2},    {help_cmd(FILES_MENU, 2), 3},    {help_cmd(FILES_MENU, 4), 4},
    {help_cmd(FILES_MENU, 6), 5},    {help_cmd(COMMON_MENU, 1), 7},   {help_cmd(COMMON_MENU, 2), 8},
    {help_cmd(COMMON_MENU, 3), 9},   {help_cmd(COMMON_MENU, 4), 10},  {help_cmd(COMMON_MENU, 5), 11},
    {help_cmd(COMMON_MENU, 6), 12},  {help_cmd(COMMON_MENU, 7), 13},  {help_cmd(SIGNAL_MENU, 1), 14},
    {help_cmd(SIGNAL_MENU, 2), 15},  {help_cmd(SIGNAL_MENU, 3), 16},  {help_cmd(SIGNAL_MENU, 4), 17},
    {help_cmd(SIGNAL_MENU, 5), 18},  {help_cmd(SIGNAL_MENU, 6), 19},  {help_cmd(RADIO_MENU, 1), 20},
    {help_cmd(RADIO_MENU, 2), 21},   {help_cmd(CHANNEL_MENU, 1), 22}, {help_cmd(CHANNEL_MENU, 2), 23},
    {help_cmd(CHANNEL_MENU, 3), 24}, {help_cmd(CHANNEL_MENU, 4), 25},
};

struct Label {
  int row, col;
  const char* text;
};
const Label status_labels[] = {
    {4, 0, "Serial No"}, {5, 0, "Clock Index"}, {6, 0, "Freq Band"}, {4, 28, "Spacing"},
    {5, 28, "First IF"}, {6, 28, "Ref XTAL"},   {7, 28, "Split"},    {4, 55, "Privilege"},
    {5, 55, "File"},     {6, 55, "COM Port"},   {7, 55, "Printer"},
};

// Hundredths of a second since the program started.
std::int64_t clock100() { return platform::clock().hundredths(); }

// The one-time work of the first call.
void first_call() {
  channels.init();
  // disc_read tells the user itself why a file could not be read; the
  // objects then keep their defaults.
  if (disc_read(curr_file))
    extract(eeprom_data);
  else
    std::strcpy(curr_file, "<NONE>");
  first_entry = 0;
  calibrate();
  zEQ.hidemouse();
}

// Asks before quitting with unsaved data. True: quit.
bool quit_confirmed() {
  if (!data_edited) return true;
  zDecision box(8, 25, "Data changed,\nQuit without saving?", warning_atr, 0);
  return box.choice();
}

}  // namespace

void reset_main_loop() { first_entry = 1; }

void calibrate() {
  std::int64_t t0 = clock100();
  while (clock100() - t0 < 1) {
  }
  t0 = clock100();
  std::int64_t count = count_10ms;
  for (;;) {
    if (clock100() - t0 >= 11) break;
    ++count;
  }
  count_10ms = static_cast<std::int32_t>(count / (clock100() - t0));
}

int help_topic(int request) {
  for (const HelpTopic& h : help_topics)
    if (h.request == request) return h.topic;
  return 0;
}

void disp_params() {
  scr::setattr(main_atr[4]);
  hardware_page.disp_params();
  mkt_page.disp_params();
  misc_page.disp_params();
  scr::setattr(main_atr[4]);
  scr::field(5, STATUS_LEFT_COL, STATUS_LEFT_WIDTH, "%ld", static_cast<long>(count_10ms));
  scr::field(4, STATUS_RIGHT_COL, STATUS_RIGHT_WIDTH, "%s", privilege ? "Manufacturer" : "Dealer");
  // The file's own name in its own case (here the case of a name matters),
  // its end kept when it is longer than the field; a control byte (a
  // newline would break the header) as '?'.
  const std::string name =
      fit_leaf_name(std::string(curr_file, strnlen(curr_file, CURR_FILE_SIZE)), STATUS_RIGHT_WIDTH);
  scr::field(5, STATUS_RIGHT_COL, STATUS_RIGHT_WIDTH, "%s", name.c_str());
  scr::field(6, STATUS_RIGHT_COL, STATUS_RIGHT_WIDTH, "COM%d", com_port + 1);
  scr::field(7, STATUS_RIGHT_COL, STATUS_RIGHT_WIDTH, "LPT%d", lpt + 1);
}

void about() {
  char text[160];
  std::snprintf(text, sizeof text,
                "TQ58 for KR-52 -- v %s\n"
                "\n"
                "Programming software for the\n"
                "KR-52 portable two-way radio\n"
                "\n"
                "       Press any key",
                VERSION);
  zNotice box(8, 20, warning_atr, text, 0);
  box.wait();
}

int tq58() {
  if (first_entry) first_call();
  reset_vsb = 1;
  // Device errors ask Retry or Cancel while the screen is up.
  zCEHandler ceh(crit_err_handler);

  // The Signalling menu offers the pages of the form the data uses.
  const zMenSysSpec& spec = option.subcpu == 1 ? menu_spec_2tone : menu_spec_page;
  zTUI tui(scr_spec, msg_spec, spec, help_line);
  zEvent ev{};
  int rewrite = 1;
  int buttons = 0;

  zScreenArea& area = tui.main_area();
  area.cursoff();
  zRTClock rtclock(0, 70, menu1_atr[1]);
  area.hilite();
  area.rowcol(1, 25);
  area.printf("TQ58 for KR-52 -- v %s", VERSION);
  area.normal();
  for (const Label& l : status_labels) {
    area.rowcol(l.row - scr_spec.row, l.col - scr_spec.col);
    area.puts(l.text);
  }
  channel_grid.show_group();
  disp_params();
  zEQ.showmouse();

  for (;;) {
    scr::cursor_on();
    // The text cursor stands in the grid's cursor cell, whatever was
    // drawn last.
    channel_grid.update_cursor();
    int code = tui.source(ev, buttons, rewrite);
    if (code == MENU_CLOSED || code == MENU_TIMER) {
      // A pull-down that closed took the message line with it, even when a
      // mouse move had left the line alone before.
      rewrite = 1;
      continue;
    }
    if (code == MENU_NOT_USED) {
      rewrite = 1;
      if (ev.kind != platform::EV_KEY || ev.code != key::CtrlF1) {
        // A plain mouse move leaves the message line alone.
        if (ev.kind == platform::EV_MOUSE && ev.code == platform::M_MOVE) rewrite = 0;
        hand_off(ev, buttons);
        continue;
      }
    } else if (code & MENU_HELP) {
      if (int topic = help_topic(code)) show_help(topic);
      continue;
    } else if (code != CMD_EXIT) {
      scr::cursor_off();
      Outcome r = dispatch(code);
      scr::cursor_on();
      if (r == REBUILD) return 0;
      disp_params();
      rewrite = 1;
      continue;
    }
    // EXit or Ctrl+F1.
    if (quit_confirmed()) return 1;
    disp_params();
    rewrite = 1;
  }
}
