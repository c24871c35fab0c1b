// The marketing parameters: the dealer's market application number and the
// serial number, which the manufacturer programs (the page only shows it).
#include <cstring>

#include "image/marketing.h"
#include "objects/tables.h"

namespace {

std::string serial_text(const SettingRef&) { return std::string(mkt.serial, strnlen(mkt.serial, SERIAL_SIZE)); }

// The serial number is one to six characters of the DTMF digit code.
bool set_serial(const SettingRef&, std::string_view text, std::string& why) {
  std::string t;
  if (!code_digits(text, SERIAL_DIGITS, t) || t.empty()) {
    why = "1 to 6 of 0-9, A-D, * and #";
    return false;
  }
  std::memset(mkt.serial, 0, sizeof mkt.serial);
  std::memcpy(mkt.serial, t.data(), t.size());
  return true;
}

bool holds_serial(const SettingRef& s, std::string_view text) {
  std::string t;
  return code_digits(text, SERIAL_DIGITS, t) && t == serial_text(s);
}

std::string serial_page() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%-8.9s", mkt.serial);
  return buf;
}

constexpr Custom serial_value{serial_text, set_serial, holds_serial};

constexpr Setting rows[] = {
    {.key = "market_app", .label = "Market Application", .kind = Kind::NUMBER, .field = &mkt.market_app,
     .hi = MARKET_APP_MAX, .hot = {'M', 0}, .comment = "Dealer Use Only (for information only)",
     .page_format = "%-5d", .width = 5},
    {.key = "serial", .label = "Serial Number", .who = Who::MANUFACTURER, .kind = Kind::CUSTOM,
     .custom = &serial_value, .hot = {'S', 0}, .comment = "Serial Number (Programmed by Manufacturer)",
     .page_value = serial_page, .page_edits = false},
};

}  // namespace

constexpr SettingTable marketing_table{"marketing", "", 0, rows};
