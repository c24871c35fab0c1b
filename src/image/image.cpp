/*
 * Holds the image buffer and computes its two checksums, pairing each stored little-endian word
 * with a fresh sum over the bytes it covers. Neither function writes a sum back, so callers
 * compare the pair through ok().
 */
#include "image/image.h"

#include <cstring>

#include "state/globals.h"

unsigned char eeprom_data[IMAGE_SIZE];

unsigned word_sum(const unsigned char* data, int count) {
  unsigned sum = 0;
  // Masking at every step wraps the total: 0xFFFF plus 0x0002 gives 0x0001.
  for (int i = 0; i < count; ++i) sum = (sum + (data[2 * i + 1] << 8 | data[2 * i])) & 0xFFFF;
  return sum;
}

namespace {
Checksum checksum(const unsigned char* image, int at, int from, int words) {
  return {static_cast<unsigned>(image[at] | image[at + 1] << 8), word_sum(image + from, words)};
}
}  // namespace

Checksum base_checksum(const unsigned char* image) {
  return checksum(image, BASE_SUM_AT, BASE_SUM_FROM, BASE_SUM_WORDS);
}

Checksum extension_checksum(const unsigned char* image) {
  return checksum(image, EXT_SUM_AT, EXT_SUM_FROM, EXT_SUM_WORDS);
}
