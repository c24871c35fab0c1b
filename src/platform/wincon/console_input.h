// What the Windows console reports (its key and mouse records) turned into
// the PC key codes and mouse events the program works with, the same codes
// the Unix terminal gives for the same keys. Plain data in, events out: this
// part knows nothing of the console itself, so it builds and is tested on
// every system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/event.h"

namespace platform::wincon {

// The console's control key state bits.
enum ControlKeys : std::uint32_t {
  RIGHT_ALT = 0x0001,
  LEFT_ALT = 0x0002,
  RIGHT_CTRL = 0x0004,
  LEFT_CTRL = 0x0008,
  SHIFT = 0x0010,
  NUM_LOCK = 0x0020,
  SCROLL_LOCK = 0x0040,
  CAPS_LOCK = 0x0080,
  ENHANCED = 0x0100,  // a key of the grey block, or the keypad's Enter and "/"
};

// One key record: pressed or let go, the virtual-key code, the character it
// typed (UTF-16, 0 for none), the control key state, how often it repeats.
struct KeyRecord {
  bool down = true;
  std::uint16_t vk = 0;
  char16_t ch = 0;
  std::uint32_t state = 0;
  int repeat = 1;
};

// The events of one key record (none for a key let go, a shift key alone,
// or a key the PC has no code for). Ctrl+C typed as a key is the Ctrl-Break
// event, as on the Unix terminal.
void translate_key(const KeyRecord& k, std::vector<Event>& out);

// The console's mouse button and event flag bits.
enum MouseBits : std::uint32_t {
  LEFT_BUTTON = 0x0001,   // the first button from the left
  RIGHT_BUTTON = 0x0002,  // the rightmost
  MOVED = 0x0001,         // event flags
  CLICKED_TWICE = 0x0002,
  WHEELED = 0x0004,
  H_WHEELED = 0x0008,
};

// One mouse record, its position already in the program's cells (row and
// column from the window's top left).
struct MouseRecord {
  int row = 0, col = 0;
  std::uint32_t buttons = 0;
  std::uint32_t state = 0;  // control key state
  std::uint32_t flags = 0;
};

// The console reports which buttons are down; the program wants presses and
// releases. Keeps the buttons of the last record to tell them.
class MouseTracker {
 public:
  void translate(const MouseRecord& m, std::vector<Event>& out);
  int buttons() const { return buttons_; }
  void reset() { buttons_ = 0; }

 private:
  int buttons_ = 0;  // MouseButtons
  int row_ = -1, col_ = -1;
};

// The keyboard shift state of the program's events for a control key state.
int shift_of(std::uint32_t state);

}  // namespace platform::wincon
