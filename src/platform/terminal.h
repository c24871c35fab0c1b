// The terminal the program runs on: it renders the display and delivers
// input events. One real implementation (ncursesw); tests install a scripted
// one. Nothing above platform/ talks to the OS terminal except through this.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/event.h"

namespace platform {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Bring the real screen up to date with the display (only changed cells).
  // Called when the program is about to wait for input, never per cell.
  virtual void flush(const Display& d) = 0;

  // Wait at most timeout_ms (-1: without limit) for input and append what
  // arrived as events. Returns false when the time ran out with nothing read.
  virtual bool wait_input(int timeout_ms, std::vector<Event>& out) = 0;

  // What wait_input_or_fd found; both can be true.
  struct Ready {
    bool input = false;  // events were appended
    bool fd = false;     // the descriptor has bytes to read, or hung up or failed
  };

  // As wait_input, and in the same wait also for `fd` (a serial line; -1:
  // none) to become readable: it returns as soon as either is ready, or when
  // the time ran out with neither. The descriptor is only watched, never
  // read; it stays ready until its owner reads it.
  virtual Ready wait_input_or_fd(int timeout_ms, std::vector<Event>& out, int fd) = 0;

  // The speaker: a tone of about freq_hz for ms milliseconds (a terminal can
  // only ring its bell).
  virtual void beep(int freq_hz, int ms) = 0;

  // Put the terminal back as it was before the program started.
  virtual void shutdown() = 0;
};

// The installed terminal; the program entry installs the real one, tests a
// scripted one. Never null once installed.
Terminal& terminal();
void set_terminal(Terminal* t);
bool has_terminal();

// The one terminal a backend may have open at a time: a second open is
// refused, and the open one is shut down at exit however the program ends.
// `start` builds and starts one, or gives nullptr and the reason.
template <class T, class Start>
std::unique_ptr<T> open_only_terminal(T*& current, std::string& error, Start start) {
  if (current) {
    error = "the terminal is already open";
    return nullptr;
  }
  std::unique_ptr<T> t = start(error);
  if (!t) return nullptr;
  current = t.get();
  static T** const open_one = &current;
  static const bool registered = std::atexit([] {
                                   if (*open_one) (*open_one)->shutdown();
                                 }) == 0;
  (void)registered;
  return t;
}

}  // namespace platform
