// The Miscellaneous and Power Saving pages, and the Split of the status
// header.
#include "screens/misc_page.h"

#include "image/misc.h"
#include "screens/edit.h"
#include "ui/colors.h"
#include "ui/page.h"

namespace {

// The null handler gives this line no change function of its own, unlike the band line of the
// hardware page; the entry only sets menu3_atr for it.
const PageLine misc_lines[] = {{"home_channel", nullptr, menu3_atr}};

const PageSpec misc_spec{.row = 4,
                         .col = 20,
                         .value_col = 19,
                         .line_len = 34,
                         .title = "Miscellaneous",
                         .section = "miscellaneous",
                         .lines = misc_lines,
                         .every_row = true};

const PageSpec ps_spec{.row = 4,
                       .col = 20,
                       .value_col = 19,
                       .line_len = 34,
                       .title = "Power Saving",
                       .section = "power_saving",
                       .every_row = true};

Page page(misc_spec);

Page ps_page(ps_spec);

}  // namespace

MiscPage misc_page;

// A change made here or on the Power Saving page sets data_edited, so a later file open or upload
// asks before replacing the data.
void MiscPage::edit() { edit_page(page); }
void MiscPage::gen_menu(int item) { page.gen(item); }
void MiscPage::psedit() { edit_page(ps_page); }
void MiscPage::gen_ps_menu(int item) { ps_page.gen(item); }

void MiscPage::disp_params() const {
  // The stored split decides: zero shows Simplex, anything else the value converted by
  // shown_real(). A shown 5.0 gives " 5.0Mhz ", eight characters like "Simplex ".
  if (misc.split != 0)
    scr::field(7, STATUS_MID_COL, STATUS_MID_WIDTH, "%4.1fMhz ", setting("miscellaneous", "split").shown_real());
  else
    scr::field(7, STATUS_MID_COL, STATUS_MID_WIDTH, "Simplex ");
}
