// The Front Panel page: lines 1-5 toggle, lines 6-10 cycle through the key
// functions.
#include "image/front.h"
#include "screens/edit.h"
#include "screens/front_page.h"
#include "ui/page.h"
#include "ui/menu.h"

namespace {

const PageLine front_lines[] = {
    {"Set Mode", hotkey('M', 4),
     "Disable / Enable Set mode                                        <RETURN>", &front.set_mode, dis_en},
    {"PTT Lock", hotkey('P', 0),
     "Disable / Enable PTT Button                                      <RETURN>", &front.ptt_lock, off_on},
    {"Dial Lock", hotkey('L', 5),
     "Disable / Enable Dial function                                   <RETURN>", &front.dial_lock, off_on},
    {"Key Lock", hotkey('K', 0),
     "Disable / Enable Key Buttons                                     <RETURN>", &front.key_lock, off_on},
    {"[Monitor] Key", hotkey('M', 0),
     "Disable / Enable Monitor Buttons                                 <RETURN>", &front.monitor_key, dis_en},
    {"[Select] Knob", hotkey('S', 1),
     "Specifies [Select] Key function                                  <RETURN>", &front.select_knob, key_str},
    {"[A] Key", hotkey('A', 1),
     "Specifies [A] Key function                                       <RETURN>", &front.key_a, key_str},
    {"[B] Key", hotkey('B', 1),
     "Specifies [B] Key function                                       <RETURN>", &front.key_b, key_str},
    {"[C] Key", hotkey('C', 1),
     "Specifies [C] Key function                                       <RETURN>", &front.key_c, key_str},
    {"[D] Key", hotkey('D', 1),
     "Specifies [D] Key function                                       <RETURN>", &front.key_d, key_str},
};

const PageSpec front_spec{
    .row = 5, .col = 20, .value_col = 16, .line_len = 29, .title = "Front Panel",
    .help_base = 110, .lines = front_lines};

Page page(front_spec);

}  // namespace

FrontPage front_page;

void FrontPage::edit() { edit_page(page); }
void FrontPage::gen_menu(int item) { page.gen(item); }
