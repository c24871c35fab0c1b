#include "platform/ncurses_terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace platform {
namespace {

// State the signal handlers need: plain data, written before the handlers
// are installed, read with write() and tcsetattr() only.
NcursesTerminal* g_term = nullptr;
volatile sig_atomic_t g_active = 0;  // the terminal is in the program's modes
volatile sig_atomic_t g_winch = 0, g_int = 0, g_cont = 0;
int g_pipe[2] = {-1, -1};  // wakes poll() when a signal came
struct termios g_orig;
bool g_have_orig = false;
char g_reset[512];  // the tracking modes off, then attributes, cursor, screen
std::size_t g_reset_len = 0;
std::size_t g_modes_len = 0;  // how much of g_reset is the tracking modes
char g_enter[512];
std::size_t g_enter_len = 0;
// A terminal without an alternate screen (the Linux console) keeps what the
// program drew after it ends: it is cleared instead.
char g_clear[64];
std::size_t g_clear_len = 0;

constexpr int IN_FD = 0, OUT_FD = 1;

void write_all(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void wake() {
  if (g_pipe[1] >= 0) {
    char c = 0;
    ssize_t r = write(g_pipe[1], &c, 1);
    (void)r;
  }
}

void on_interrupt(int) {
  g_int = 1;
  wake();
}

void on_winch(int) {
  g_winch = 1;
  wake();
}

void install(int sig, void (*handler)(int), int flags = 0);

// The signal again, with its default action, from inside its handler.
void raise_default(int sig) {
  signal(sig, SIG_DFL);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, sig);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  raise(sig);
}

// Ends the program the way the signal would, with the terminal put back.
void on_fatal(int sig) {
  NcursesTerminal::emergency_restore();
  raise_default(sig);
}

// Ctrl+Z from outside: put the terminal back, stop, and redraw on return.
void on_stop(int) {
  int saved = errno;
  NcursesTerminal::emergency_restore();
  raise_default(SIGTSTP);
  // Continued.
  install(SIGTSTP, on_stop);
  g_cont = 1;
  wake();
  errno = saved;
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void install_handlers() {
  static char alt_stack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof alt_stack;
  sigaltstack(&ss, nullptr);  // a stack overflow can still restore
  install(SIGINT, on_interrupt);
  install(SIGWINCH, on_winch, SA_RESTART);
  install(SIGTSTP, on_stop);
  for (int s : fatal_signals) install(s, on_fatal, SA_ONSTACK);
}

void remove_handlers() {
  for (int s : {SIGINT, SIGWINCH, SIGTSTP}) signal(s, SIG_DFL);
  for (int s : fatal_signals) signal(s, SIG_DFL);
}

std::string capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

void store(char* buf, std::size_t cap, std::size_t& len, const std::string& s) {
  len = std::min(s.size(), cap);
  std::memcpy(buf, s.data(), len);
}

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// PC colour numbers (blue = 1, red = 4) to curses' (red = 1, blue = 4).
constexpr int pc_to_curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Whether a PC colour (0-15) is light, by its VGA luminance.
bool light(int c) {
  static constexpr int luma[16] = {0, 19, 100, 119, 51, 70, 100, 170,
                                   85, 104, 185, 204, 136, 155, 236, 255};
  return luma[c & 15] > 110;
}

const char* const small_text = "TQ58 needs a terminal of at least 80 x 25 characters.";

}  // namespace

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
  static const char low[] = " oo*****oo0?" "?!!*><|!PS_|^v><L-^v";
  static_assert(sizeof low == 33);
  static const char accented[] = "CueaaaaceeeiiiAAEaAooouuyOUcLY?faiounN";
  if (ch >= 0x20 && ch < 0x7F) return ch;
  if (ch < 0x20) return low[ch];
  if (ch >= 0xB3 && ch <= 0xDA) return -box[ch - 0xB3];
  if (ch >= 0xB0 && ch <= 0xB2) return -'a';  // shades
  if (ch >= 0xDB && ch <= 0xDF) return -'0';  // blocks
  if (ch >= 0x80 && ch < 0x80 + sizeof accented - 1) return accented[ch - 0x80];
  switch (ch) {
    case 0xF8: return -'f';  // degree
    case 0xF1: return -'g';  // plus/minus
    case 0xF9: case 0xFA: return '.';
    case 0xFB: return 'v';
    case 0xFE: return -'~';  // bullet
    case 0xFF: return ' ';
    default: return '?';
  }
}

NcursesTerminal* NcursesTerminal::open(std::string& error) {
  if (g_term) {
    error = "the terminal is already open";
    return nullptr;
  }
  auto* t = new NcursesTerminal();
  if (!t->start(error)) {
    delete t;
    return nullptr;
  }
  g_term = t;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] {
      if (g_term) g_term->shutdown();
    });
  }
  return t;
}

NcursesTerminal::~NcursesTerminal() {
  shutdown();
  if (g_term == this) g_term = nullptr;
}

bool NcursesTerminal::start(std::string& error) {
  if (!isatty(IN_FD) || !isatty(OUT_FD)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  g_have_orig = tcgetattr(IN_FD, &g_orig) == 0;
  // Only the character type: numbers keep the C locale's decimal point.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  // Our handlers go in first: curses then leaves these signals alone.
  install_handlers();
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    remove_handlers();
    error = "TERM is not set";
    return false;
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    remove_handlers();
    error = std::string("cannot use the terminal type \"") + term + "\"";
    return false;
  }
  // A screen of fixed cells needs a terminal that can place the cursor
  // (not "dumb", not a printing terminal).
  if (capability("cup").empty()) {
    endwin();
    delscreen(screen);
    if (g_have_orig) tcsetattr(IN_FD, TCSANOW, &g_orig);
    remove_handlers();
    error = std::string("the terminal type \"") + term +
            "\" cannot place the cursor; set TERM to the terminal's real type";
    return false;
  }
  raw();  // Ctrl+C, Ctrl+S, Ctrl+Z arrive as bytes
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // curses must never read the input itself
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors() && start_color() == OK) colours_ = COLORS >= 16 ? 16 : COLORS >= 8 ? 8 : 0;
  pairs_.assign(16 * 16, 0);

  // xterm and its kin report the mouse (press, release, motion while a
  // button is held) in the SGR form, and send Alt as an Esc prefix.
  std::string t(term);
  bool xterm_like = !capability("kmous").empty() || t.rfind("xterm", 0) == 0 ||
                    t.rfind("screen", 0) == 0 || t.rfind("tmux", 0) == 0 || t.rfind("rxvt", 0) == 0;
  std::string modes_off;
  if (xterm_like) {
    mode_on_ = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
    modes_off = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
    if (t.rfind("xterm", 0) == 0) {
      mode_on_ += "\x1b[?1036h";
      modes_off += "\x1b[?1036l";
    }
  }
  const std::string rmcup = capability("rmcup");
  store(g_clear, sizeof g_clear, g_clear_len, rmcup.empty() ? capability("clear") : std::string());
  store(g_reset, sizeof g_reset, g_reset_len,
        modes_off + capability("sgr0") + capability("cnorm") + rmcup +
            std::string(g_clear, g_clear_len));
  g_modes_len = std::min(modes_off.size(), g_reset_len);
  store(g_enter, sizeof g_enter, g_enter_len, capability("smcup") + mode_on_);

  active_ = true;
  g_active = 1;
  erase();
  wnoutrefresh(stdscr);
  doupdate();
  write_all(OUT_FD, mode_on_.data(), mode_on_.size());
  check_size();
  return true;
}

void NcursesTerminal::emergency_restore() {
  if (!g_active) return;
  g_active = 0;
  write_all(OUT_FD, g_reset, g_reset_len);
  if (g_have_orig) tcsetattr(IN_FD, TCSANOW, &g_orig);
}

void NcursesTerminal::shutdown() {
  if (!active_) return;
  active_ = false;
  if (g_active) {
    // The tracking modes first, then curses leaves its screen.
    write_all(OUT_FD, g_reset, g_modes_len);
    if (shown_cursor_ != 1) curs_set(1);
    endwin();
    write_all(OUT_FD, g_clear, g_clear_len);
  }
  if (g_have_orig) tcsetattr(IN_FD, TCSANOW, &g_orig);
  g_active = 0;
  remove_handlers();
}

void NcursesTerminal::resume() {
  if (!active_) return;
  reset_prog_mode();
  write_all(OUT_FD, g_enter, g_enter_len);
  g_active = 1;
  shown_cursor_ = -1;
  check_size();
}

void NcursesTerminal::check_size() {
  struct winsize ws {};
  if (ioctl(OUT_FD, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    rows_ = LINES;
    cols_ = COLS;
  }
  if (rows_ != LINES || cols_ != COLS) resize_term(rows_, cols_);
  too_small_ = rows_ < Display::ROWS || cols_ < Display::COLS;
  if (too_small_) show_small_message();
  else redraw(true);
}

void NcursesTerminal::show_small_message() {
  erase();
  char size[96];
  std::snprintf(size, sizeof size, "This one has %d x %d. Please make it larger.", cols_, rows_);
  const char* lines[] = {small_text, size};
  for (int i = 0; i < 2; ++i) {
    int len = static_cast<int>(std::strlen(lines[i]));
    int row = rows_ / 2 - 1 + i;
    if (row < 0 || row >= rows_) continue;
    mvaddnstr(row, std::max(0, (cols_ - len) / 2), lines[i], cols_);
  }
  if (shown_cursor_ != 0) curs_set(0);
  shown_cursor_ = 0;
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  shown_valid_ = false;
}

int NcursesTerminal::pair_for(int fg, int bg) {
  int& p = pairs_[static_cast<std::size_t>(fg * 16 + bg)];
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

void NcursesTerminal::handle_signals(std::vector<Event>& out) {
  if (g_int) {
    g_int = 0;
    Event e;
    e.kind = EV_BREAK;
    out.push_back(e);
  }
  if (g_cont) {
    g_cont = 0;
    resume();
  }
  if (g_winch) {
    g_winch = 0;
    if (active_) check_size();
  }
}

void NcursesTerminal::accept(std::vector<Event>& in, std::vector<Event>& out) {
  for (const auto& e : in) {
    // Nothing is typed blind into a screen the user cannot see.
    if (too_small_ && e.kind != EV_BREAK) continue;
    if (e.kind == EV_MOUSE && (e.row >= Display::ROWS || e.col >= Display::COLS)) continue;
    out.push_back(e);
  }
  in.clear();
}

bool NcursesTerminal::wait_input(int timeout_ms, std::vector<Event>& out) {
  const std::size_t before = out.size();
  const std::int64_t start = now_ms();
  std::vector<Event> got;
  for (;;) {
    handle_signals(got);
    accept(got, out);
    if (out.size() > before) return true;
    if (!active_) return false;

    const std::int64_t now = now_ms();
    int wait = timeout_ms < 0 ? -1 : std::max(0, timeout_ms - static_cast<int>(now - start));
    // An unfinished sequence gets the Esc delay after its last byte, also
    // over several short waits (a program polling for Esc with timeout 0).
    bool pending = decoder_.incomplete();
    int esc_left = pending ? std::max(0, static_cast<int>(pending_since_ms_ + ESC_DELAY_MS - now)) : 0;
    if (pending && (wait < 0 || wait > esc_left)) wait = esc_left;
    struct pollfd fds[2] = {{IN_FD, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
    int r = poll(fds, 2, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(g_pipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      ssize_t n = read(IN_FD, buf, sizeof buf);
      if (n > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        decoder_.take(got, false);
        if (decoder_.incomplete()) pending_since_ms_ = now_ms();  // the delay runs from the last byte
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: end as a hang-up would.
        shutdown();
        raise(SIGHUP);
        return false;
      }
    } else if (r == 0 && pending && now_ms() - pending_since_ms_ >= ESC_DELAY_MS) {
      decoder_.take(got, true);  // nothing followed: a lone Esc
    }
    accept(got, out);
    if (out.size() > before) return true;
    if (timeout_ms >= 0 && now_ms() - start >= timeout_ms) return false;
  }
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
