// The marketing parameters.
#include <cstring>

#include "image/marketing.h"
#include "objects/field_rows.h"
#include "objects/tables.h"

namespace {

// strnlen stops at SERIAL_SIZE, so a serial that fills the field needs no terminator here.
std::string serial_text(const SettingRef&) { return std::string(mkt.serial, strnlen(mkt.serial, SERIAL_SIZE)); }

// The serial number is one to six characters of the DTMF digit code.
bool set_serial(const SettingRef&, std::string_view text, std::string& why) {
  // The text is converted into t first, so a refused one leaves the stored serial as it was.
  std::string t;
  if (!code_digits(text, SERIAL_DIGITS, t) || t.empty()) {
    why = "1 to 6 of 0-9, A-D, * and #";
    return false;
  }
  // Without the clearing, the tail of a longer serial would stay: 99 written over 1234 would read
  // back as 9934.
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

#define MARKETING_ROW(member, init, bits, row) field_row(Setting{TQ58_UNPAREN row}, #member, &mkt.member),
constexpr Setting rows[] = {MARKETING_FIELDS(MARKETING_ROW, TQ58_OWN_ROW)};
#undef MARKETING_ROW

}  // namespace

constexpr SettingTable marketing_table{"marketing", "", 0, rows};
