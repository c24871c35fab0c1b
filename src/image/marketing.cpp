/*
 * Moves the market application number and the serial number between the object and the image. The
 * number goes through the shared field table, while the serial is packed by hand because its bytes
 * are not in address order. Both directions and the ownership mask use the same serial_bytes list,
 * so they stay in step.
 */
#include "image/marketing.h"

#include <cstring>

#include "image/digits.h"
#include "state/globals.h"

MarketingParams mkt;

namespace {
#define MARKETING_MAP_ROW(member, init, bits, row) \
  BitField<MarketingParams>{&MarketingParams::member, TQ58_UNPAREN bits},
constexpr BitField<MarketingParams> marketing_map[] = {MARKETING_FIELDS(MARKETING_MAP_ROW, TQ58_SKIP)};
#undef MARKETING_MAP_ROW
// Two serial characters per byte, first in the high nibble, in this order.
constexpr int serial_bytes[SERIAL_DIGITS / 2] = {0x3FC, 0x3FF, 0x3FE};
}  // namespace

MarketingParams::MarketingParams() { std::strcpy(serial, "1000001"); }

void MarketingParams::extract(const unsigned char* image) {
  unpack_fields<MarketingParams>(*this, image, marketing_map);
  // Clearing the whole buffer first leaves a terminator behind the six characters filled in below.
  std::memset(serial, 0, sizeof serial);
  for (int i = 0; i < SERIAL_DIGITS / 2; ++i) {
    const unsigned char b = image[serial_bytes[i]];
    serial[2 * i] = dcvt(b >> 4);
    serial[2 * i + 1] = dcvt(b & 0x0F);
  }
}

void MarketingParams::format(unsigned char* image) const {
  pack_fields<MarketingParams>(*this, image, marketing_map);
  // A serial shorter than six characters packs its missing tail as 0.
  const void* end = std::memchr(serial, 0, sizeof serial);
  // Without a terminator the whole array counts as text, so the length never runs past it.
  const std::size_t len = end ? static_cast<std::size_t>(static_cast<const char*>(end) - serial) : sizeof serial;
  // With four characters, positions 4 and 5 give code 0 and byte 0x3FE becomes 0x00.
  auto code = [&](std::size_t i) { return i < len ? mk_digit(static_cast<unsigned char>(serial[i])) : 0; };
  for (int i = 0; i < SERIAL_DIGITS / 2; ++i)
    image[serial_bytes[i]] = static_cast<unsigned char>(code(2 * i) << 4 | code(2 * i + 1));
}

void MarketingParams::mark_owned(unsigned char* mask) {
  mark_fields<MarketingParams>(mask, marketing_map);
  // The serial fills these bytes completely, so both nibbles are claimed.
  for (int at : serial_bytes) mask[at] = 0xFF;
}
