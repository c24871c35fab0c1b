// The Marketing page and the Serial No of the status header.
#include <algorithm>
#include <iterator>

#include "image/marketing.h"
#include "screens/edit.h"
#include "screens/marketing_page.h"
#include "ui/page.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/menu.h"
#include "ui/toolkit/zscreen.h"

namespace {

bool edit_market_app(const LineContext& at) { return edit_clamped(at, 5, mkt.market_app, 0, MARKET_APP_MAX); }

// The serial number is the manufacturer's and is shown only: neither
// privilege may choose its line.
const PageLine mkt_lines[] = {
    {"Market Application", hotkey('M', 0), "Dealer Use Only (for information only)", nullptr, {}, "",
     [] { return format_value("%-5d", mkt.market_app); }, edit_market_app},
    {"Serial Number", hotkey('S', 0), "Serial Number (Programmed by Manufacturer)", nullptr, {}, "",
     [] { return format_value("%-8.9s", mkt.serial); }},
};

constexpr zBitVec16 mkt_manufacturer = all_lines(1), mkt_dealer = all_lines(1);

const PageSpec mkt_spec{
    .row = 6, .col = 20, .value_col = 20, .line_len = 36, .title = "Marketing Parameters", .help_base = 120,
    .lines = std::span<const PageLine>(mkt_lines, std::min<std::size_t>(std::size(mkt_lines), mkt_options)),
    .allowed = [] { return privilege == 1 ? mkt_manufacturer : mkt_dealer; }};

Page page(mkt_spec);

}  // namespace

MarketingPage mkt_page;

void MarketingPage::edit() { edit_page(page); }
void MarketingPage::gen_menu(int item) { page.gen(item); }

void MarketingPage::disp_params() const {
  scr::field(4, STATUS_LEFT_COL, STATUS_LEFT_WIDTH, "%-8.9s", mkt.serial);
}
