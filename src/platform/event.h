// One input event as the event queue hands it out.
#pragma once

namespace platform {

enum EventKind { EV_MOUSE = 1, EV_KEY = 2, EV_TIMER = 4, EV_BREAK = 8, EV_ANY = 15 };

// Mouse codes of a mouse event.
enum MouseCode {
  M_MOVE = -1,
  M_LEFT_PRESS = -2,
  M_LEFT_RELEASE = -3,
  M_RIGHT_PRESS = -4,
  M_RIGHT_RELEASE = -5,
};

// Mouse button state bits, as the event source reports it.
enum MouseButtons { BTN_LEFT = 1, BTN_RIGHT = 2 };

struct Event {
  int kind = 0;  // EventKind, 0 = none
  int code = 0;  // key: scan x 256 + char; mouse: MouseCode
  int row = 0;   // mouse position in cells (screen row, column)
  int col = 0;
  int shift = 0;  // keyboard shift state (bit 0/1 shift, 2 ctrl, 3 alt)
};

}  // namespace platform
