// What a command-line program without a screen needs of its terminal: is
// standard error a terminal (for a progress bar), a line typed without echo
// (a password), and Ctrl+C as a request to stop rather than an end.
#pragma once

#include <string>

namespace platform {

bool stderr_is_terminal();
bool stdout_is_terminal();
// Standard error is a terminal that can move its cursor, so that progress
// may be redrawn in place (not TERM=dumb, as in an editor's shell buffer).
bool stderr_moves_cursor();
// The width of the terminal on standard error in columns; 80 when it does
// not say.
int stderr_columns();
// Its height in rows; 24 when it does not say.
int stderr_rows();

// Asks on the controlling terminal with echo off and reads one line. Ctrl+C
// there cancels (and leaves the terminal as it was, like every other end).
enum class Hidden { LINE, NO_TERMINAL, CANCELLED };
Hidden read_hidden_line(const char* prompt, std::string& line);

// From now on SIGINT (and SIGTERM) only set a flag that interrupted()
// reports; a second Ctrl+C after the first ends the program as usual. With
// hangup, SIGHUP (the terminal closed) sets the flag too, as often as it
// comes.
void catch_interrupt(bool hangup = false);
bool interrupted();

class SerialPort;

// Waits at most ms for the port to have something to receive (or to hang
// up); a caught Ctrl+C ends the wait early.
void wait_readable(const SerialPort& port, int ms);

}  // namespace platform
