// The ncurses terminal's output: what the terminal can show (colours,
// Unicode or only the line-drawing set), PC attributes to colour pairs, code
// page 437 to characters, and drawing only the cells that changed since the
// last flush. A terminal below 80 x 25 gets a message instead of the screen.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/curses/ncurses_detail.h"
#include "platform/curses/ncurses_terminal.h"

namespace platform {
namespace {

// PC colour numbers (blue = 1, red = 4) to curses' (red = 1, blue = 4).
constexpr int pc_to_curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Whether a PC colour (0-15) is light, by its VGA luminance.
bool light(int c) {
  static constexpr int luma[16] = {0, 19, 100, 119, 51, 70, 100, 170, 85, 104, 185, 204, 136, 155, 236, 255};
  return luma[c & 15] > 110;
}

const char* const small_text = "TQ58 needs a terminal of at least 80 x 25 characters.";

}  // namespace

std::string ncurses_detail::capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's own mark of a capability that is no string
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

using namespace ncurses_detail;

TermStyle style_for(std::uint8_t attr, int colours) {
  TermStyle s;
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;  // bit 7: bright background
  if (colours >= 16) {
    s.fg = pc_to_curses[fg & 7] + (fg & 8);
    s.bg = pc_to_curses[bg & 7] + (bg & 8);
  } else if (colours >= 8) {
    s.fg = pc_to_curses[fg & 7];
    s.bg = pc_to_curses[bg & 7];
    if (fg & 8) s.attrs |= TermStyle::BOLD;
    if (bg & 8) s.attrs |= TermStyle::BLINK;  // the Linux console shows it as a bright background
  } else {
    s.fg = s.bg = -1;
    if (light(bg)) s.attrs |= TermStyle::REVERSE;
    if (fg & 8) s.attrs |= TermStyle::BOLD;
  }
  return s;
}

int ascii_fallback(std::uint8_t ch) {
  // Box lines B3h-DAh by their shape, as letters of the alternate set.
  static const char box[] = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
  static const char low[] =
      " oo*****oo0?"
      "?!!*><|!PS_|^v><L-^v";
  static_assert(sizeof low == 33);
  static const char accented[] = "CueaaaaceeeiiiAAEaAooouuyOUcLY?faiounN";
  if (ch >= 0x20 && ch < 0x7F) return ch;
  if (ch < 0x20) return low[ch];
  if (ch >= 0xB3 && ch <= 0xDA) return -box[ch - 0xB3];
  if (ch >= 0xB0 && ch <= 0xB2) return -'a';  // shades
  if (ch >= 0xDB && ch <= 0xDF) return -'0';  // blocks
  if (ch >= 0x80 && ch < 0x80 + sizeof accented - 1) return accented[ch - 0x80];
  switch (ch) {
    case 0xF8:
      return -'f';  // degree
    case 0xF1:
      return -'g';  // plus/minus
    case 0xF9:
    case 0xFA:
      return '.';
    case 0xFB:
      return 'v';
    case 0xFE:
      return -'~';  // bullet
    case 0xFF:
      return ' ';
    default:
      return '?';
  }
}

bool NcursesTerminal::can_place_cursor() { return !capability("cup").empty(); }

void NcursesTerminal::start_output() {
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors() && start_color() == OK) colours_ = COLORS >= 16 ? 16 : COLORS >= 8 ? 8 : 0;
  pairs_.assign(16 * 16, 0);
}

bool ncurses_detail::window_size(int& rows, int& cols) {
  struct winsize ws {};
  if (ioctl(OUT_FD, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

void NcursesTerminal::check_size() {
  if (!window_size(rows_, cols_)) {
    rows_ = LINES;
    cols_ = COLS;
  }
  // Curses is told no more than it can hold; the program's 80 x 25 lie
  // within that. Should it still refuse, nothing is drawn until the size
  // changes again (curses keeps its old size meanwhile).
  const int curses_rows = std::min(rows_, CURSES_SIZE_LIMIT), curses_cols = std::min(cols_, CURSES_SIZE_LIMIT);
  bool refused = false;
  if (curses_rows != LINES || curses_cols != COLS) refused = resize_term(curses_rows, curses_cols) != OK;
  too_small_ = refused || rows_ < Display::ROWS || cols_ < Display::COLS;
  if (too_small_)
    show_small_message(refused);
  else
    redraw(true);
}

void NcursesTerminal::show_small_message(bool refused) {
  erase();
  char size[96];
  std::snprintf(size, sizeof size,
                refused ? "This one has %d x %d, which cannot be used. Please change it."
                        : "This one has %d x %d. Please make it larger.",
                cols_, rows_);
  const char* lines[] = {small_text, size};
  // Within what curses holds (after a refusal, its old size).
  const int rows = std::min(rows_, LINES), cols = std::min(cols_, COLS);
  for (int i = 0; i < 2; ++i) {
    int len = static_cast<int>(std::strlen(lines[i]));
    int row = rows / 2 - 1 + i;
    if (row < 0 || row >= rows) continue;
    mvaddnstr(row, std::max(0, (cols - len) / 2), lines[i], cols);
  }
  if (shown_cursor_ != 0) curs_set(0);
  shown_cursor_ = 0;
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  shown_valid_ = false;
}

int NcursesTerminal::pair_for(int fg, int bg) {
  const int colours = fg * 16 + bg;
  int& p = pairs_[static_cast<std::size_t>(colours)];
  if (p == 0 && next_pair_ < COLOR_PAIRS && next_pair_ < 32767) {
    if (init_pair(static_cast<short>(next_pair_), static_cast<short>(fg), static_cast<short>(bg)) == OK)
      p = next_pair_++;
  }
  return p;
}

void NcursesTerminal::draw_cell(int row, int col, const Cell& c) {
  TermStyle st = style_for(c.attr, colours_);
  attr_t a = A_NORMAL;
  if (st.attrs & TermStyle::BOLD) a |= A_BOLD;
  if (st.attrs & TermStyle::BLINK) a |= A_BLINK;
  if (st.attrs & TermStyle::REVERSE) a |= A_REVERSE;
  short pair = colours_ ? static_cast<short>(pair_for(st.fg, st.bg)) : 0;
  wchar_t w[2] = {L' ', 0};
  if (utf8_) {
    w[0] = static_cast<wchar_t>(cp437_to_unicode[c.ch]);
  } else {
    int f = ascii_fallback(c.ch);
    if (f < 0) {
      mvwaddch(stdscr, row, col, NCURSES_ACS(-f) | a | COLOR_PAIR(pair));
      return;
    }
    w[0] = static_cast<wchar_t>(f);
  }
  cchar_t cc;
  setcchar(&cc, w, a, pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);
}

void NcursesTerminal::redraw(bool all) {
  if (!active_ || too_small_) return;
  if (all) {
    erase();
    clearok(curscr, TRUE);
    shown_valid_ = false;
  }
  for (int r = 0; r < Display::ROWS; ++r)
    for (int c = 0; c < Display::COLS; ++c)
      if (!shown_valid_ || want_[r][c] != shown_[r][c]) {
        draw_cell(r, c, want_[r][c]);
        shown_[r][c] = want_[r][c];
      }
  shown_valid_ = true;
  bool in_range = cur_row_ >= 0 && cur_row_ < Display::ROWS && cur_col_ >= 0 && cur_col_ < Display::COLS;
  int vis = cur_on_ && in_range ? 1 : 0;
  if (vis != shown_cursor_) {
    curs_set(vis);
    shown_cursor_ = vis;
  }
  if (vis) wmove(stdscr, cur_row_, cur_col_);
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesTerminal::flush(const Display& d) {
  for (int r = 0; r < Display::ROWS; ++r)
    for (int c = 0; c < Display::COLS; ++c) want_[r][c] = d.at(r, c);
  cur_row_ = d.cursor_row();
  cur_col_ = d.cursor_col();
  cur_on_ = d.cursor_visible();
  have_display_ = true;
  if (!active_) return;
  std::vector<Event> none;
  handle_signals(none);  // a resize since the last wait: draw for the new size
  redraw(false);
}

void NcursesTerminal::beep(int, int) {
  if (!active_) return;
  // A terminal has only its bell; a chirp of several tones rings it once.
  std::int64_t now = now_ms();
  if (now - last_beep_ms_ < BEEP_GAP_MS) return;
  last_beep_ms_ = now;
  ::beep();
}

}  // namespace platform
