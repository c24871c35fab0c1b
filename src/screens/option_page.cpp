// The Option page. Two lines reshape the rest of the program: Extend EEPROM
// (the memory size) and Sub CPU (paging or two-tone signalling). A change of
// the memory size takes effect on the channels when the page is left.
#include "screens/option_page.h"

#include "image/option.h"
#include "objects/rules.h"
#include "screens/channel_grid.h"
#include "screens/edit.h"
#include "state/globals.h"
#include "ui/page.h"

namespace {

bool toggle_extend_eeprom(const LineContext&) {
  const SettingRef s = setting("option", "extend_eeprom");
  s.store(s.next_index(), false);
  mem_size = memory_size_of(option);
  mem_xchg = 1;
  return true;
}

const PageLine option_lines[] = {{"extend_eeprom", toggle_extend_eeprom}};

const PageSpec option_spec{.row = 5,
                           .col = 20,
                           .value_col = 19,
                           .line_len = 29,
                           .title = "Option",
                           .section = "option",
                           .lines = option_lines,
                           .every_row = true};

Page page(option_spec);

}  // namespace

OptionPage option_page;

int OptionPage::edit() {
  edit_page(page);
  if (mem_xchg) {
    memory_changed();
    channel_grid.init_group();  // group 1 from its start
    mem_xchg = 1;               // the main loop redraws the channel grid
  }
  return cpu_chg;
}

void OptionPage::gen_menu(int item) { page.gen(item); }
