// The event queue: keys, mouse, timer and Ctrl-Break, all through one queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/event.h"
#include "platform/keys.h"

using zEvent = platform::Event;

namespace platform {
class SerialPort;
}

class zEventQueue {
 public:
  // Ticks of the old PC timer: 18.2 per second.
  static constexpr double TICKS_PER_SECOND = 18.2;

  // Next event of one of the given kinds (a mask of EV_*). With wait, blocks
  // until one arrives (flushing the display first); without, returns false
  // at once when none is pending. Events of other kinds are dropped.
  bool get(zEvent& ev, int kinds = platform::EV_ANY, bool wait = true);

  // Waits at most timeout_ms for input (queued as events, read them with
  // get) or for the serial line to have something to receive, whichever
  // comes first; the timer and the second hooks run meanwhile. True when the
  // line is ready (or hung up); one that is not watchable never is. The
  // display is brought up to date first.
  bool wait_line(const platform::SerialPort& line, int timeout_ms);

  // One timer event after n ticks; a new call replaces the pending one (also
  // one already due but not read yet); 0 cancels.
  void set_timer(int ticks);

  // Put an event at the front (it is the next one read).
  void unget(const zEvent& ev);
  // Append an event (tests, Ctrl-Break from a signal).
  void post(const zEvent& ev);

  void hidemouse() { mouse_shown_ = false; }
  void showmouse() { mouse_shown_ = true; }
  bool mouse_shown() const { return mouse_shown_; }

  // The mouse button state after the last event read (BTN_* bits).
  int buttons() const { return buttons_; }

  // Called about once a second while the queue waits (the on-screen clock).
  // Returns a handle for remove_second_hook.
  int add_second_hook(std::function<void()> fn);
  void remove_second_hook(int handle);

  // Forget pending events and the timer (between tests).
  void reset();

 private:
  bool fill(int timeout_ms);
  // Due timer event and second hooks.
  void run_clocks();
  // Milliseconds to the next due clock event, or -1 for none.
  int timeout() const;
  // First pending event of the kinds; the others are dropped.
  bool take(zEvent& ev, int kinds);
  void track_buttons(const zEvent& ev);
  std::deque<zEvent> pending_;
  std::int64_t timer_due_ms_ = -1;
  int buttons_ = 0;
  bool mouse_shown_ = true;
  struct Hook {
    int id;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int next_hook_ = 1;
  std::int64_t next_second_ms_ = 0;
};

extern zEventQueue zEQ;
