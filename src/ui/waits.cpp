/*
 * Sounds the error beep and takes events from the shared zEQ queue, blocking except in
 * chk_ESC_Key().
 */
#include "ui/waits.h"

#include "platform/terminal.h"
#include "ui/toolkit/zevent.h"

namespace {
// Half-periods in the ratio 2000 : 1200; 200 cycles each.
constexpr int CHIRP_LOW_HZ = 900;
// Multiplied first to keep the integer division exact: 1500 Hz.
constexpr int CHIRP_HIGH_HZ = CHIRP_LOW_HZ * 2000 / 1200;
constexpr int CYCLES = 200;
}  // namespace

void chirp() {
  // Cycles to milliseconds: 222 here, 133 for the higher tone.
  platform::terminal().beep(CHIRP_LOW_HZ, CYCLES * 1000 / CHIRP_LOW_HZ);
  platform::terminal().beep(CHIRP_HIGH_HZ, CYCLES * 1000 / CHIRP_HIGH_HZ);
}

void wait() {
  zEvent ev{};
  while (zEQ.get(ev)) {
    if (ev.kind != platform::EV_MOUSE || ev.code != platform::M_MOVE) return;
  }
}

// The flag may be null, and stays unwritten if the queue ends first.
void waitSpcKey(unsigned* esc) {
  zEvent ev{};
  while (zEQ.get(ev, platform::EV_KEY)) {
    if (ev.code == key::Space || ev.code == key::Esc) {
      if (esc) *esc = ev.code == key::Esc ? 1 : 0;
      return;
    }
  }
}

int chk_ESC_Key() {
  zEvent ev{};
  if (!zEQ.get(ev, platform::EV_KEY, false)) return 0;
  return ev.code == key::Esc ? 1 : 0;
}
