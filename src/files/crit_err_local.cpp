/*
 * Asks for Retry or Cancel after a device error, returning 1 to retry or 3 to fail; only failing
 * stores the code in crit_err_flag, which a registered state reset clears.
 */
#include "files/crit_err_local.h"

#include <cctype>
#include <string>

#include "state/globals.h"
#include "ui/colors.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"
#include "ui/waits.h"

std::int16_t crit_err_flag = 0;

namespace {
const bool registered = add_state_reset([] { crit_err_flag = 0; });
const char* const texts[] = {"Write protected", "No such drive", "Not ready", "Unknown command",
                             "Data error", "Bad REQ", "Seek error", "Unknown media type",
                             "Sector not found", "Out of Paper", "Write fault", "Read fault",
                             "General failure"};
}  // namespace

int crit_err_handler(int, int, int code) {
  // A code outside 0 to 12 shows as the last text, General failure.
  const std::string text = std::string(texts[code >= 0 && code <= 12 ? code : 12]) + "\nRetry or Cancel";
  zNotice box(8, 26, warning_atr, text.c_str(), 0);
  int answer = 'C';
  for (;;) {
    chirp();
    zEvent ev{};
    // When no key can be had, answer is still 'C', so the operation fails instead of looping.
    if (!zEQ.get(ev, platform::EV_KEY)) break;
    const int ch = std::toupper(ev.code & 0x7F);
    if (ch == 'R' || ch == 'C') {
      answer = ch;
      break;
    }
  }
  if (answer == 'R') return 1;
  // Keeps the code as passed, not the index used for the text.
  crit_err_flag = static_cast<std::int16_t>(code);
  return 3;
}

int crit_err_code(int, bool) { return -1; }
