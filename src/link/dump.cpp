/*
 * Shows eeprom_data as hex, 256 bytes a page. dump_data keeps the position and title, while
 * dump_page draws and then waits for input, returning -1 to close, 1 to go back and 0 to go on.
 */
#include "link/dump.h"

#include <cstdio>

#include "image/image.h"
#include "image/option.h"
#include "ui/colors.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"

namespace {
constexpr int ROW_BYTES = 32, PAGE_ROWS = 8, PAGE_BYTES = ROW_BYTES * PAGE_ROWS;
constexpr int HALF_ROW = 16;
}  // namespace

int dump_page(zBox& box, int first_row) {
  const int first = first_row * ROW_BYTES;
  for (int a = first; a < first + PAGE_BYTES; ++a) {
    // 16 bytes a line: "$addr: " before each row of 32, six blanks before
    // its second half, so that the halves line up.
    if (a % HALF_ROW == 0) box.rowcol((a - first) / HALF_ROW, 0);
    if (a % ROW_BYTES == 0)
      box.printf("$%3.3x: ", a);
    else if (a % HALF_ROW == 0)
      box.printf("      ");
    box.printf("%2x ", eeprom_data[a]);
  }
  zEvent ev{};
  // Events other than key presses and the two button releases are dropped, and the wait goes on.
  while (zEQ.get(ev)) {
    if (ev.kind == platform::EV_KEY) {
      if (ev.code == key::Esc) return -1;
      if (ev.code == key::Up || ev.code == key::PgUp) return 1;
      return 0;
    }
    if (ev.kind == platform::EV_MOUSE) {
      if (ev.code == platform::M_RIGHT_RELEASE) return -1;
      if (ev.code == platform::M_LEFT_RELEASE) return 0;
    }
  }
  return -1;  // no input can ever come
}

void dump_data() {
  zBox box(2, 10, 19, 56, menu3_atr);
  // 64 rows of 32 bytes are 2048 bytes, 32 rows are 1024. Going on from the last page ends the
  // loop and closes the box.
  const int rows = mem_size ? 64 : 32;
  for (int first_row = 0; first_row < rows;) {
    char title[32];
    std::snprintf(title, sizeof title, "Address $%3.3x - $%3.3x", first_row * ROW_BYTES,
                  first_row * ROW_BYTES + PAGE_BYTES - 1);
    box.title(title);
    const int r = dump_page(box, first_row);
    if (r < 0) return;
    if (r == 1)
      first_row = first_row > PAGE_ROWS ? first_row - PAGE_ROWS : 0;
    else
      first_row += PAGE_ROWS;
  }
}
