// The real terminal of tq58.exe: a Windows console. The cells are drawn with
// WriteConsoleOutputW on a screen buffer of the program's own (the user's
// screen comes back as it was at the end), keys and the mouse read with
// ReadConsoleInputW and turned into PC codes by console_input.h, Ctrl+C and
// Ctrl+Break taken by a control handler as the Ctrl-Break event, and the
// console closed ends the program as a hang-up does on Unix.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/terminal.h"
#include "platform/wincon/console_input.h"

namespace platform {

class ConsoleTerminal : public Terminal {
 public:
  // Takes over the console the program runs in; nullptr and a reason when
  // there is none. Only one may be open at a time.
  static std::unique_ptr<ConsoleTerminal> open(std::string& error);
  ~ConsoleTerminal() override;

  void flush(const Display& d) override;
  bool wait_input(int timeout_ms, std::vector<Event>& out) override;
  Ready wait_input_or_fd(int timeout_ms, std::vector<Event>& out, int fd) override;
  void beep(int freq_hz, int ms) override;
  void shutdown() override;

  // Puts the console back from the control handler's thread or a crash:
  // modes, code pages, the user's screen buffer. Safe to call more than once.
  static void emergency_restore();

 private:
  ConsoleTerminal() = default;
  bool start(std::string& error);

  // The window's size and origin in the buffer; a change is drawn anew.
  void check_size();
  void redraw(bool all);
  void show_small_message();
  void place_cursor();
  void read_input(std::vector<Event>& out);
  void accept(std::vector<Event>& in, std::vector<Event>& out);
  Ready wait(int timeout_ms, std::vector<Event>& out, int fd);

  using Cells = std::array<std::array<Cell, Display::COLS>, Display::ROWS>;
  Cells want_{};   // the display as last flushed
  Cells shown_{};  // what the console shows
  bool shown_valid_ = false;
  int cur_row_ = 0, cur_col_ = 0;
  bool cur_on_ = false;
  int shown_cursor_ = -1;  // -1 unknown, else the visibility set

  int rows_ = 0, cols_ = 0;  // the window
  int top_ = 0, left_ = 0;   // its top left in the buffer
  bool sized_ = false;
  bool too_small_ = false;
  bool active_ = false;
  wincon::MouseTracker mouse_;
};

}  // namespace platform
