/*
 * Formats the dump's titles and lines as text, reading 16 image bytes from first without a bounds
 * check.
 */
#include "files/dump.h"

#include <cstdio>

std::string dump_title(int first) {
  char title[32];
  std::snprintf(title, sizeof title, "Address $%3.3x - $%3.3x", first, first + DUMP_PAGE_BYTES - 1);
  return title;
}

std::string dump_line(const unsigned char* image, int first) {
  char cell[16];
  std::string line;
  // For first = 48, 48 % 32 is 16, so blanks replace the address.
  if (first % DUMP_ROW_BYTES == 0) {
    std::snprintf(cell, sizeof cell, "$%3.3x: ", first);
    line += cell;
  } else {
    line += "      ";
  }
  for (int a = first; a < first + DUMP_LINE_BYTES; ++a) {
    std::snprintf(cell, sizeof cell, "%2x ", image[a]);
    line += cell;
  }
  return line;
}
