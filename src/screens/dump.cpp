/*
 * dump_data keeps the number of the first row on view; dump_page draws that page from the image,
 * waits for a key or mouse release, and returns the command that moves the row or ends the loop.
 */
#include "screens/dump.h"

#include "files/dump.h"
#include "image/image.h"
#include "image/option.h"
#include "ui/colors.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"

namespace {
constexpr int PAGE_ROWS = DUMP_PAGE_BYTES / DUMP_ROW_BYTES;
}  // namespace

int dump_page(zBox& box, int first_row) {
  const int first = first_row * DUMP_ROW_BYTES;
  for (int a = first; a < first + DUMP_PAGE_BYTES; a += DUMP_LINE_BYTES) {
    box.rowcol((a - first) / DUMP_LINE_BYTES, 0);
    box.puts(dump_line(eeprom_data, a).c_str());
  }
  zEvent ev{};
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
  const int rows = mem_size ? 64 : 32;
  // Paging forward from the last page closes the view: with 32 rows, 24 + 8 gives 32 and the loop
  // ends. Paging back stops at row 0.
  for (int first_row = 0; first_row < rows;) {
    box.title(dump_title(first_row * DUMP_ROW_BYTES).c_str());
    const int r = dump_page(box, first_row);
    if (r < 0) return;
    if (r == 1)
      first_row = first_row > PAGE_ROWS ? first_row - PAGE_ROWS : 0;
    else
      first_row += PAGE_ROWS;
  }
}
