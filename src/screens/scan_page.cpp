// The Scan Parameters page: every line is chosen, never typed.
#include "image/scan.h"
#include "screens/edit.h"
#include "screens/scan_page.h"
#include "ui/page.h"
#include "ui/menu.h"

namespace {

const PageLine scan_lines[] = {
    {"Dual Watch Timer", hotkey('D', 0),
     "Time interval to check carrier at PRI channel                0.5 ... 3 Secs",
     &scan.dw_timer, dw_tab, " msecs"},
    {"Scan Resume Time 1", hotkey('S', 0),
     "Time spent checking for carrier per channel before resume scan .25..14 Secs",
     &scan.resume_time1, scan1_tab, " Secs"},
    {"Scan Resume Time 2", hotkey('T', 12),
     "Time spent checking for carrier per channel before resume scan   2..60 Secs",
     &scan.resume_time2, scan2_tab, " Secs"},
    {"Talk Back", hotkey('B', 5),
     "Radio will transpond after calling radio stops transmitting        <RETURN>",
     &scan.talk_back, dis_en},
    {"Revert Channel", hotkey('C', 7),
     "Channel to revert to when PTT is pressed during scanning           <RETURN>",
     &scan.revert_channel, revert_ch},
    {"User Scan Edit", hotkey('U', 0),
     "Allow user to select scan channel by using radio button            <RETURN>",
     &scan.user_scan_edit, dis_en},
};

const PageSpec scan_spec{
    .row = 4, .col = 20, .value_col = 20, .line_len = 39, .title = "Scan Parameters",
    .help_base = 99, .lines = scan_lines};

Page page(scan_spec);

}  // namespace

ScanPage scan_page;

void ScanPage::edit() { edit_page(page); }
void ScanPage::gen_menu(int item) { page.gen(item); }
