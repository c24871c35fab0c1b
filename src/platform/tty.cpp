/*
 * Tells whether standard input is a terminal and opens the ncurses one, printing the reason to
 * standard error and returning null on failure.
 */
#include "platform/tty.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/ncurses_terminal.h"

namespace platform {

bool stdin_is_terminal() { return isatty(STDIN_FILENO) == 1; }

std::unique_ptr<Terminal> open_ncurses_terminal() {
  std::string error;
  std::unique_ptr<Terminal> t = NcursesTerminal::open(error);
  if (!t) std::fprintf(stderr, "tq58: %s\n", error.c_str());
  return t;
}

}  // namespace platform
