/*
 * Both openers take one path to a curses terminal that the caller then owns.
 */
#include "platform/curses/tty.h"

#include <cstdio>
#include <string>

#include "platform/curses/ncurses_terminal.h"
#include "platform/screen_terminal.h"

namespace platform {

std::unique_ptr<Terminal> open_ncurses_terminal() {
  std::string error;
  std::unique_ptr<Terminal> t = NcursesTerminal::open(error);
  // Failure is only reported here; the null pointer still goes back to the caller.
  if (!t) std::fprintf(stderr, "tq58: %s\n", error.c_str());
  return t;
}

std::unique_ptr<Terminal> open_screen_terminal() { return open_ncurses_terminal(); }

}  // namespace platform
