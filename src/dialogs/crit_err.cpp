/*
 * Turns a device error into a Retry or Cancel question. An error number first becomes a box code,
 * and the code goes to whichever handler is installed. The box here saves the screen cells it
 * covers, waits for R or C and puts the cells back. Only a cancel writes crit_err_flag; a retry
 * leaves its old value.
 */
#include "dialogs/crit_err.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "state/globals.h"
#include "ui/colors.h"
#include "ui/toolkit/zceh.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"
#include "ui/waits.h"

std::int16_t crit_err_flag = 0;

namespace {

const char* const kTexts[] = {
    "Write protected", "No such drive", "Not ready",          "Unknown command",  "Data error",
    "Bad REQ",         "Seek error",    "Unknown media type", "Sector not found", "Out of Paper",
    "Write fault",     "Read fault",    "General failure",
};
constexpr int kCodes = sizeof kTexts / sizeof kTexts[0];

// The box: rows 8 to 13, columns 26 to 52; the saved block takes one row
// and one column more.
constexpr int BOX_ROW = 8, BOX_COL = 26, BOX_ROWS = 6, BOX_COLS = 27;

}  // namespace

int crit_err_handler(int drive, int /*device*/, int code) {
  zEQ.hidemouse();
  zCellBlock under;
  under.save(BOX_ROW, BOX_COL, BOX_ROWS + 1, BOX_COLS + 1);
  const unsigned char normal = warning_atr[1], high = warning_atr[2];
  scr::fill(BOX_ROW, BOX_COL, BOX_ROWS, BOX_COLS, ' ', normal);
  scr::frame(1, BOX_ROW, BOX_COL, BOX_ROWS, BOX_COLS, normal);
  scr::setattr(normal);
  if (drive != 0) {
    scr::move(BOX_ROW, 30);
    scr::printf(
        "\xB5"
        "Drive Error (%c:)"
        "\xC6",
        drive);
  }
  // A negative code is out of range too and gets the general text.
  const char* text = kTexts[code >= 0 && code < kCodes ? code : CE_GENERAL_FAILURE];
  // Centres the text: "Write fault" has 11 characters, so (27 - 11) / 2 = 8 and it starts at
  // column 34.
  scr::move(10, BOX_COL + (BOX_COLS - static_cast<int>(std::strlen(text))) / 2);
  scr::puts(text);
  scr::move(11, 32);
  scr::setattr(high);
  scr::puts("R");
  scr::setattr(normal);
  scr::puts("etry or ");
  scr::setattr(high);
  scr::puts("C");
  scr::setattr(normal);
  scr::puts("ancel");

  // Keys only; an input that has ended (no terminal any more) cancels.
  int answer = 'C';
  for (;;) {
    chirp();
    zEvent ev{};
    if (!zEQ.get(ev, platform::EV_KEY)) break;
    // The mask keeps the argument of toupper within 0 to 127; small letters answer too.
    const int ch = std::toupper(ev.code & 0x7F);
    if (ch == 'R' || ch == 'C') {
      answer = ch;
      break;
    }
  }
  under.restore();
  zEQ.showmouse();
  if (answer == 'R') return 1;
  crit_err_flag = static_cast<std::int16_t>(code);
  return 3;
}

// EACCES, for one, falls to -1, so crit_err_retry returns it without showing a box.
int crit_err_code(int err, bool writing) {
  switch (err) {
    case EROFS:
      return CE_WRITE_PROTECTED;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return CE_NOT_READY;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EIO:
      return writing ? CE_WRITE_FAULT : CE_READ_FAULT;
    default:
      return -1;
  }
}

int crit_err_raise(int code) { return zCEHandler::raise(0, 0, code); }
