// What the files of the ncurses terminal share among themselves: the tty
// descriptors, small helpers, and the signal side's plain-data state behind
// a few calls. Only ncurses_*.cpp include this.
//
//   ncurses_terminal.cpp  opening and closing: start-up in the right order
//   ncurses_signals.cpp   signals, stop and continue, putting the terminal back
//   ncurses_output.cpp    capabilities, colours, characters, changed cells
//   ncurses_input.cpp     raw reads, the Esc delay, the key map, the waits
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::ncurses_detail {

constexpr int IN_FD = 0, OUT_FD = 1;

// write() until all is out; gives up quietly when the terminal is gone.
// Safe in a signal handler.
void write_all(int fd, const char* s, std::size_t n);
inline void write_all(int fd, const std::string& s) { write_all(fd, s.data(), s.size()); }

// A string capability of the terminal's description; "" when it has none.
std::string capability(const char* name);

// Curses keeps every cell of the size it is told, in several copies, and
// cannot take 32768 rows or columns at all. The program draws in the top
// 80 x 25 only, so a larger window is described to curses as at most this.
constexpr int CURSES_SIZE_LIMIT = 512;

// The window size the terminal reports; false when it reports none.
bool window_size(int& rows, int& cols);

// Milliseconds of the monotonic clock.
std::int64_t now_ms();

// --- signals and restore (ncurses_signals.cpp) ---

// Keeps the tty modes the program started with, to put back at the end.
void save_tty();
// Puts those modes back (if they could be read).
void restore_tty();

// An earlier program may have left the terminal non-blocking: then every
// write to a terminal that takes no more output fails at once and curses
// tries again and again. block_tty() keeps the file status flags of the
// terminal's input and output (the first time) and makes both blocking;
// restore_tty_flags() puts back what was there.
void block_tty();
void restore_tty_flags();

// Ends the program as a hang-up does, whatever the signal mask says: the
// terminal is gone. The terminal must have been shut down already.
[[noreturn]] void end_as_hangup();
// The pipe a signal handler writes to so that a waiting poll() wakes up;
// created once. false and a reason when it cannot be.
bool open_wake_pipe(std::string& error);
int wake_fd();
void drain_wake();

void install_handlers();
void remove_handlers();

// The bytes that leave and re-enter the program's screen, kept where a
// signal handler can write them: the terminal modes the program turned on
// (modes_off undoes them), what puts attributes, cursor and screen back
// (leave), the clear for a terminal without an alternate screen, and what
// enters the screen again after a stop.
void set_restore_strings(const std::string& modes_off, const std::string& leave, const std::string& clear,
                         const std::string& enter);
void write_modes_off();
void write_clear();
void write_enter();
void write_leave();  // the modes off and the screen left (then cleared)

// The terminal is in the program's modes (the handlers must put it back).
void set_in_program_modes(bool on);
bool in_program_modes();

// What the handlers noted since the last look; each is cleared by taking it.
bool take_interrupt();  // SIGINT: the Ctrl-Break event
bool take_resumed();    // continued (after a stop of any kind): re-enter the screen
bool take_resized();    // SIGWINCH

}  // namespace platform::ncurses_detail
