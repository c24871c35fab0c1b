// Marketing data: the dealer's market application number and the serial
// number the manufacturer programs.
#pragma once

#include <cstdint>

constexpr int SERIAL_SIZE = 10;  // up to 9 characters and the terminator
constexpr int SERIAL_DIGITS = 6; // characters the image holds
constexpr int MARKET_APP_MAX = 32767;

class MarketingParams {
 public:
  MarketingParams();

  std::int16_t market_app = 0;
  char serial[SERIAL_SIZE] = {};

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
};

extern MarketingParams mkt;

// The number of items of the marketing page.
inline constexpr std::int16_t mkt_options = 2;
