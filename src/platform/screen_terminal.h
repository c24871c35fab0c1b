// The full-screen program's terminal, from the backend the build links
// (curses on Unix, the console on Windows); the backend's layer defines it.
#pragma once

#include <memory>

#include "platform/terminal.h"

namespace platform {

// Opens the real terminal. On failure prints the reason to standard error
// and returns nullptr. The terminal is put back on shutdown(), on exit()
// and on whatever else ends the program.
std::unique_ptr<Terminal> open_screen_terminal();

}  // namespace platform
