// Starting the program on its terminal.
#pragma once

#include <memory>

#include "platform/terminal.h"

namespace platform {

// Opens the real terminal (curses rendering, raw input, mouse). On failure
// prints the reason to standard error and returns nullptr. The terminal is
// put back on shutdown(), on exit() and on the signals that end a program.
std::unique_ptr<Terminal> open_ncurses_terminal();

}  // namespace platform
