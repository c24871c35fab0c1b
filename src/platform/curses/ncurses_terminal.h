// The real terminal: ncursesw renders the display, input is read raw from
// the tty and decoded by the key map. Open it through platform/tty.h.
// Its parts live in ncurses_terminal.cpp (opening), ncurses_signals.cpp
// (signals and restore), ncurses_output.cpp and ncurses_input.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/keymap.h"
#include "platform/terminal.h"

namespace platform {

// How one PC attribute shows on a terminal with the given number of
// colours (0 = monochrome): curses colour numbers and extra attributes.
struct TermStyle {
  enum { BOLD = 1, BLINK = 2, REVERSE = 4 };
  int fg = 7, bg = 0;  // curses colour numbers (-1: none, monochrome)
  int attrs = 0;
  bool operator==(const TermStyle&) const = default;
};
TermStyle style_for(std::uint8_t attr, int colours);

// The character drawn for a CP437 code when the terminal cannot show
// Unicode: ASCII, or an alternate-character-set letter ('q' line, 'l'
// corner...) flagged by the return value being negative (-letter).
int ascii_fallback(std::uint8_t ch);

class NcursesTerminal : public Terminal {
 public:
  // Starts curses on the controlling terminal; nullptr and a reason when it
  // cannot. Only one may be open at a time.
  static std::unique_ptr<NcursesTerminal> open(std::string& error);
  ~NcursesTerminal() override;

  void flush(const Display& d) override;
  bool wait_input(int timeout_ms, std::vector<Event>& out) override;
  Ready wait_input_or_fd(int timeout_ms, std::vector<Event>& out, int fd) override;
  void beep(int freq_hz, int ms) override;
  void shutdown() override;

  // Restores the terminal from a signal handler: only write() and
  // tcsetattr(). Safe to call more than once.
  static void emergency_restore();

  static constexpr int ESC_DELAY_MS = 30;
  static constexpr int BEEP_GAP_MS = 150;

 private:
  NcursesTerminal() = default;
  bool start(std::string& error);

  // Signals and restore.
  void handle_signals(std::vector<Event>& out);
  void resume();

  // Output.
  static bool can_place_cursor();
  void start_output();
  void check_size();
  void redraw(bool all);
  void draw_cell(int row, int col, const Cell& c);
  // refused: curses could not take the size (else it is below 80 x 25).
  void show_small_message(bool refused);
  int pair_for(int fg, int bg);

  // Input. start_input: raw input, and the terminal's own key strings
  // merged into the key map.
  void start_input();
  // The mouse tracking modes for the terminal type: what turns them on, and
  // in `off` what turns them off ("" for a terminal without them).
  static std::string mouse_modes(const std::string& term, std::string& off);
  void accept(std::vector<Event>& in, std::vector<Event>& out);
  // The one wait behind both: the keyboard, the signals and fd (-1: none).
  Ready wait(int timeout_ms, std::vector<Event>& out, int fd);

  using Cells = std::array<std::array<Cell, Display::COLS>, Display::ROWS>;
  Cells want_{};   // the display as last flushed
  Cells shown_{};  // what the terminal shows
  bool shown_valid_ = false;
  int cur_row_ = 0, cur_col_ = 0;
  bool cur_on_ = false;
  int shown_cursor_ = -1;  // curs_set state sent, -1 unknown
  bool have_display_ = false;

  int rows_ = 0, cols_ = 0;
  bool too_small_ = false;
  bool active_ = false;
  bool utf8_ = true;
  int colours_ = 0;
  std::vector<int> pairs_;  // fg * 16 + bg -> pair number, 0 unset
  int next_pair_ = 1;
  InputDecoder decoder_;
  std::int64_t pending_since_ms_ = 0;  // last byte of the unfinished sequence
  std::int64_t last_beep_ms_ = -1000000;
  std::string mode_on_;  // mouse tracking and the like, sent at start and resume
};

}  // namespace platform
