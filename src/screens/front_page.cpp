// The Front Panel page: lines 1-5 toggle, lines 6-10 cycle through the key
// functions.
#include "screens/front_page.h"

#include "screens/edit.h"
#include "ui/page.h"

namespace {

const PageSpec front_spec{.row = 5,
                          .col = 20,
                          .value_col = 16,
                          .line_len = 29,
                          .title = "Front Panel",
                          .section = "front_panel",
                          .every_row = true};

Page page(front_spec);

}  // namespace

FrontPage front_page;

// data_edited is set only when the run reports a change; otherwise it keeps its value, so a mark
// left by an earlier edit survives.
void FrontPage::edit() { edit_page(page); }
// Uses the same Page object as edit, so both follow front_lines.
void FrontPage::gen_menu(int item) { page.gen(item); }
