// The Marketing page and the Serial No of the status header.
#include "screens/marketing_page.h"

#include "image/marketing.h"
#include "screens/edit.h"
#include "ui/colors.h"
#include "ui/page.h"
#include "ui/toolkit/zscreen.h"

namespace {

// The serial number is the manufacturer's and is shown only: neither
// privilege may choose its line.
const PageSpec mkt_spec{.row = 6,
                        .col = 20,
                        .value_col = 20,
                        .line_len = 36,
                        .title = "Marketing Parameters",
                        .section = "marketing",
                        .every_row = true};

Page page(mkt_spec);

}  // namespace

MarketingPage mkt_page;

void MarketingPage::edit() { edit_page(page); }
void MarketingPage::gen_menu(int item) { page.gen(item); }

void MarketingPage::disp_params() const { scr::field(4, STATUS_LEFT_COL, STATUS_LEFT_WIDTH, "%-8.9s", mkt.serial); }
