// The Scan Parameters page: every line is chosen, never typed.
#include "screens/scan_page.h"

#include "screens/edit.h"
#include "ui/page.h"

namespace {

const PageSpec scan_spec{.row = 4,
                         .col = 20,
                         .value_col = 20,
                         .line_len = 39,
                         .title = "Scan Parameters",
                         .section = "scan",
                         .every_row = true};

Page page(scan_spec);

}  // namespace

ScanPage scan_page;

void ScanPage::edit() { edit_page(page); }
void ScanPage::gen_menu(int item) { page.gen(item); }
