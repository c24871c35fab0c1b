#include "image/image.h"

#include <cstring>

#include "state/globals.h"

unsigned char eeprom_data[IMAGE_SIZE];

unsigned word_sum(const unsigned char* data, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum = (sum + (data[2 * i + 1] << 8 | data[2 * i])) & 0xFFFF;
  return sum;
}

