// Marketing data: the dealer's market application number and the serial
// number the manufacturer programs.
#pragma once

#include <cstdint>

#include "image/bitfield.h"

constexpr int SERIAL_SIZE = 10;   // up to 9 characters and the terminator
constexpr int SERIAL_DIGITS = 6;  // characters the image holds
constexpr int MARKET_APP_MAX = 32767;

// The marketing parameters: the dealer's market application number and the
// serial number, which the manufacturer programs (the page only shows it).
#define MARKETING_FIELDS(BITS, OWN)                                                                               \
  BITS(market_app, 0, (0x3F4, 0, 16, 0, false, Unit::WORD_LE),                                                    \
       (.label = "Market Application", .kind = Kind::NUMBER, .hi = MARKET_APP_MAX, .hot = {'M', 0}, .help = 121,  \
        .comment = "Dealer Use Only (for information only)", .page_format = "%-5d", .width = 5))                  \
  /* Two characters of the DTMF digit code a byte, the first in the high nibble, in bytes 3FCh, 3FFh and 3FEh. */ \
  OWN(serial, (.label = "Serial Number", .who = Who::MANUFACTURER, .kind = Kind::CUSTOM, .custom = &serial_value, \
               .hot = {'S', 0}, .help = 122, .comment = "Serial Number (Programmed by Manufacturer)",             \
               .page_value = serial_page, .page_edits = false))

class MarketingParams {
 public:
  MarketingParams();

  MARKETING_FIELDS(TQ58_DECLARE_MEMBER, TQ58_SKIP)
  char serial[SERIAL_SIZE] = {};

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
  // Marks the image bits the object owns.
  static void mark_owned(unsigned char* mask);
};

extern MarketingParams mkt;

// The number of items of the marketing page.
inline constexpr std::int16_t mkt_options = 2;
