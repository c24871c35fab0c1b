// The Configure page: palette, COM port and printer port.
#include <cstdio>

#include "shell/config.h"
#include "shell/screen.h"
#include "state/globals.h"
#include "ui/menu.h"

namespace {

constexpr int LINE_SIZE = 24;  // lines of 16 characters, with room to spare
char config_lines[3][LINE_SIZE];
// These point into the buffers above, so gen_menu changes what the menu shows without touching the
// tables.
const char* const config_texts[3] = {config_lines[0], config_lines[1], config_lines[2]};
const char* const config_cmts[3] = {"Configure Screen Colors", "Set COM port to COM1 to COM4",
                                    "Set LPT port to LPT1 or LPT2"};
const zMenuData config_menu = {3, config_texts, config_cmts, nullptr};

}  // namespace

void gen_menu(int item) {
  switch (item) {
    case 1:
      // Padded to six characters, so that "Mono" fully covers a former "Color".
      std::snprintf(config_lines[0], LINE_SIZE, "VDU Type  %-6s", display_type ? "Mono" : "Color");
      break;
    case 2:
      std::snprintf(config_lines[1], LINE_SIZE, "COM Port  COM%d", com_port + 1);
      break;
    case 3:
      std::snprintf(config_lines[2], LINE_SIZE, "LPT Port  LPT%d", lpt + 1);
      break;
    default:
      break;
  }
}

// A line is empty until gen_menu has filled it for the first time.
const char* config_line(int item) { return item >= 1 && item <= 3 ? config_lines[item - 1] : ""; }

int configure() {
  zScreenArea comment(msg_spec);
  const std::int16_t before = display_type;
  gen_menu(1);
  gen_menu(2);
  gen_menu(3);
  int changed = 0;
  {
    // The mask 7 allows items 1 to 3.
    zMenu menu(8, 20, menu1_atr, zBitVec16(7), config_menu, &comment, nullptr, true);
    menu.title("Configuration");
    for (;;) {
      int code = menu.select(0);
      if (code == MENU_CLOSED || code == MENU_TIMER) break;
      // Results of 0 or below choose no item, and the page stays open.
      if (code <= 0) continue;
      switch (code) {
        case 1:
          display_type = display_type == 0 ? 1 : 0;
          // The screen keeps its colours until the page is left and rebuilt.
          apply_palette(display_type);
          break;
        case 2:
          // Goes round: COM4, stored as 3, is followed by COM1, stored as 0.
          com_port = com_port >= 3 ? 0 : static_cast<std::int16_t>(com_port + 1);
          break;
        case 3:
          lpt = lpt == 0 ? 1 : 0;
          break;
        default:
          break;
      }
      gen_menu(code);
      menu.refresh();
    }
    // Compared with the type on entry, so switching twice writes nothing. A new port alone writes
    // nothing either, as TQ58.CFG holds no ports.
    if (display_type != before) {
      write_config();
      changed = 1;
    }
  }
  return changed;
}
