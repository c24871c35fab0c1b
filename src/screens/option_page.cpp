// The Option page. Two lines reshape the rest of the program: Extend EEPROM
// (the memory size) and Sub CPU (paging or two-tone signalling).
//
// Five hot letters are kept in lower case (n, o, n, x, u); the menu compares
// them as upper case, so they work like the others. Scan List and Encryption
// Device share N: the first match wins, so N always chooses Scan List.
#include "image/option.h"
#include "objects/rules.h"
#include "screens/channel_grid.h"
#include "screens/edit.h"
#include "screens/option_page.h"
#include "ui/page.h"
#include "state/globals.h"
#include "ui/menu.h"

namespace {

bool edit_sq_threshold(const LineContext& at) {
  return edit_clamped(at, 2, option.sq_threshold, 0, SQ_THRESHOLD_MAX);
}

// Without an encryption device the function stays off.
bool toggle_encryption_func(const LineContext&) {
  option.encryption_func = static_cast<std::int16_t>(ValueList(off_on).next(option.encryption_func));
  if (option.encryption_device == 1) option.encryption_func = 0;
  return true;
}

bool toggle_extend_eeprom(const LineContext&) {
  option.extend_eeprom = static_cast<std::int16_t>(ValueList(yesno_str).next(option.extend_eeprom));
  mem_size = option.extend_eeprom == 0 ? 1 : 0;
  mem_xchg = 1;
  return true;
}

// Cycling No -> 2Tone -> KR-Trunk sets cpu_chg exactly when the page enters
// or leaves the two-tone form; KR-Trunk -> No stays with paging codes.
bool next_subcpu(const LineContext&) {
  option.subcpu = static_cast<std::int16_t>(ValueList(cpu_str).next(option.subcpu));
  if (option.subcpu != 0) cpu_chg = 1;
  if (cpu_chg == 1) subcpu_changed(option.subcpu);
  return true;
}

const PageLine option_lines[] = {
    {"Tag", hotkey('T', 0), "Disable / Enable Tag                                             <RETURN>",
     &option.tag, off_on},
    {"Lighting", hotkey('L', 0), "Disable / Enable Lighting                                        <RETURN>",
     &option.lighting, off_on},
    {"Beep", hotkey('B', 0), "Disable / Enable Beep                                            <RETURN>",
     &option.beep, off_on},
    {"Scan List", hotkey('n', 3), "User Scan list or Dealer Scan list Select                        <RETURN>",
     &option.scan_list, scan_list_str},
    {"KORA", hotkey('A', 3), "Disable / Enable KORA                                            <RETURN>",
     &option.kora, off_on},
    {"Lock", hotkey('o', 1), "Disable / Enable Lock                                            <RETURN>",
     &option.lock, off_on},
    {"SQ Threshold", hotkey('S', 0), "Adjust Squelch threshold level                                   <RETURN>",
     nullptr, {}, "", [] { return format_value("%2d", option.sq_threshold); }, edit_sq_threshold},
    {"Encryption Func", hotkey('E', 0), "Disable / Enable Encryption function                             <RETURN>",
     &option.encryption_func, off_on, "", nullptr, toggle_encryption_func},
    {"Encryption Device", hotkey('n', 1), "Determine Encryption device installed                            <RETURN>",
     &option.encryption_device, yesno_str},
    {"CTCSS Device", hotkey('C', 0), "Determine CTCSS board installed                                  <RETURN>",
     &option.ctcss_device, yesno_str},
    {"Extend EEPROM", hotkey('x', 1), "Specifies Extend EEPROM is available or not                      <RETURN>",
     &option.extend_eeprom, yesno_str, "", nullptr, toggle_extend_eeprom},
    {"Sub CPU", hotkey('u', 1), "Determine Sub CPU is connected or not                            <RETURN>",
     &option.subcpu, cpu_str, "", nullptr, next_subcpu},
};

// The manufacturer has every line; the dealer the first seven, and the
// encryption function too when the radio has the device.
zBitVec16 option_allowed() {
  if (privilege == 1) return all_lines(std::size(option_lines));
  return all_lines(option.encryption_device == 0 ? 8 : 7);
}

const PageSpec option_spec{
    .row = 5, .col = 20, .value_col = 19, .line_len = 29, .title = "Option",
    .help_base = 57, .lines = option_lines, .allowed = option_allowed};

Page page(option_spec);

}  // namespace

OptionPage option_page;

int OptionPage::edit() {
  edit_page(page);
  if (mem_xchg) {
    memory_changed();
    channel_grid.init_group();  // group 1 from its start
    mem_xchg = 1;  // the main loop redraws the channel grid
  }
  return cpu_chg;
}

void OptionPage::gen_menu(int item) { page.gen(item); }
