// The ncurses terminal's signals and the putting back of the terminal:
// SIGINT and resizes wake the wait, a stop from outside leaves the screen
// and a continue (after a stop of any kind) enters it again, and every
// signal that ends a program (and the crashes) restores the terminal first.
// The handlers use only write(), poll(), fcntl(), tcsetattr() and plain data
// written before they were installed.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/curses/ncurses_detail.h"
#include "platform/curses/ncurses_terminal.h"

namespace platform {
namespace ncurses_detail {
namespace {

volatile sig_atomic_t g_active = 0;  // the terminal is in the program's modes
volatile sig_atomic_t g_winch = 0, g_int = 0, g_cont = 0;
int g_pipe[2] = {-1, -1};  // wakes poll() when a signal came
struct termios g_orig;
bool g_have_orig = false;
int g_flags[2] = {-1, -1};  // file status flags of IN_FD and OUT_FD at start
char g_reset[512];          // the tracking modes off, then attributes, cursor, screen
std::size_t g_reset_len = 0;
std::size_t g_modes_len = 0;  // how much of g_reset is the tracking modes
char g_enter[512];
std::size_t g_enter_len = 0;
// A terminal without an alternate screen (the Linux console) keeps what the
// program drew after it ends: it is cleared instead.
char g_clear[64];
std::size_t g_clear_len = 0;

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

// Continued, whatever stopped the program (SIGSTOP cannot be caught, and the
// shell may have put the terminal into its own modes meanwhile).
void on_cont(int) {
  int saved = errno;
  g_cont = 1;
  wake();
  errno = saved;
}

void install(int sig, void (*handler)(int), int flags = 0) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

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

// The signals whose default is to end the program (with or without a core
// dump), but for SIGKILL. The crashes come first: they get the handler even
// when ignored, since a fault is never ignored. The others keep an
// inherited "ignore" (nohup), as curses does.
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int ending_signals[] = {
    SIGTERM,   SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGPOLL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// What was there before each signal the handlers took, to put back.
struct sigaction g_previous[NSIG];
bool g_taken[NSIG] = {};

void take_over(int sig, void (*handler)(int), int flags, bool keep_ignored) {
  if (sig <= 0 || sig >= NSIG || g_taken[sig]) return;
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return;
  if (keep_ignored && old.sa_handler == SIG_IGN) return;
  g_previous[sig] = old;
  g_taken[sig] = true;
  install(sig, handler, flags);
}

// Writes what puts the terminal back without ever waiting long: a terminal
// that takes no output (stopped by Ctrl+S, a stalled connection) must not
// keep a handler from ending the program. Waits up to about a second in all.
void write_bounded(const char* s, std::size_t n) {
  const int flags = fcntl(OUT_FD, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(OUT_FD, F_SETFL, flags | O_NONBLOCK);
  for (int waits = 0; n > 0 && waits < 10;) {
    ssize_t w = write(OUT_FD, s, n);
    if (w > 0) {
      s += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      struct pollfd out = {OUT_FD, POLLOUT, 0};
      poll(&out, 1, 100);
      ++waits;
    } else {
      break;
    }
  }
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(OUT_FD, F_SETFL, flags);
}

void store(char* buf, std::size_t cap, std::size_t& len, const std::string& s) {
  len = std::min(s.size(), cap);
  std::memcpy(buf, s.data(), len);
}

bool take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace

void write_all(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void save_tty() { g_have_orig = tcgetattr(IN_FD, &g_orig) == 0; }

void restore_tty() {
  if (g_have_orig) tcsetattr(IN_FD, TCSANOW, &g_orig);
}

void block_tty() {
  // Input and output are mostly one open file: both are looked at before
  // either is changed.
  const int fds[2] = {IN_FD, OUT_FD};
  int flags[2];
  for (int i = 0; i < 2; ++i) {
    flags[i] = fcntl(fds[i], F_GETFL);
    if (g_flags[i] < 0) g_flags[i] = flags[i];
  }
  for (int i = 0; i < 2; ++i)
    if (flags[i] >= 0 && (flags[i] & O_NONBLOCK)) fcntl(fds[i], F_SETFL, flags[i] & ~O_NONBLOCK);
}

void restore_tty_flags() {
  const int fds[2] = {IN_FD, OUT_FD};
  for (int i = 0; i < 2; ++i)
    if (g_flags[i] >= 0) fcntl(fds[i], F_SETFL, g_flags[i]);
}

void end_as_hangup() {
  raise_default(SIGHUP);
  _exit(128 + SIGHUP);  // not reached: SIGHUP ends the program
}

bool open_wake_pipe(std::string& error) {
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  return true;
}

int wake_fd() { return g_pipe[0]; }

void drain_wake() {
  char drain[64];
  while (read(g_pipe[0], drain, sizeof drain) > 0) {
  }
}

void install_handlers() {
  static char alt_stack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof alt_stack;
  sigaltstack(&ss, nullptr);  // a stack overflow can still restore
  install(SIGINT, on_interrupt);
  install(SIGWINCH, on_winch, SA_RESTART);
  install(SIGTSTP, on_stop);
  install(SIGCONT, on_cont, SA_RESTART);
  for (int s : crash_signals) take_over(s, on_fatal, SA_ONSTACK, false);
  for (int s : ending_signals) take_over(s, on_fatal, SA_ONSTACK, true);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) take_over(s, on_fatal, SA_ONSTACK, true);
}

void remove_handlers() {
  for (int s : {SIGINT, SIGWINCH, SIGTSTP, SIGCONT}) signal(s, SIG_DFL);
  for (int s = 1; s < NSIG; ++s) {
    if (!g_taken[s]) continue;
    sigaction(s, &g_previous[s], nullptr);
    g_taken[s] = false;
  }
}

void set_restore_strings(const std::string& modes_off, const std::string& leave, const std::string& clear,
                         const std::string& enter) {
  store(g_clear, sizeof g_clear, g_clear_len, clear);
  store(g_reset, sizeof g_reset, g_reset_len, modes_off + leave + std::string(g_clear, g_clear_len));
  g_modes_len = std::min(modes_off.size(), g_reset_len);
  store(g_enter, sizeof g_enter, g_enter_len, enter);
}

void write_modes_off() { write_all(OUT_FD, g_reset, g_modes_len); }
void write_clear() { write_all(OUT_FD, g_clear, g_clear_len); }
void write_enter() { write_all(OUT_FD, g_enter, g_enter_len); }
void write_leave() { write_all(OUT_FD, g_reset, g_reset_len); }

void set_in_program_modes(bool on) { g_active = on ? 1 : 0; }
bool in_program_modes() { return g_active != 0; }

bool take_interrupt() { return take(g_int); }
bool take_resumed() { return take(g_cont); }
bool take_resized() { return take(g_winch); }

}  // namespace ncurses_detail

using namespace ncurses_detail;

void NcursesTerminal::emergency_restore() {
  if (!g_active) return;
  g_active = 0;
  write_bounded(g_reset, g_reset_len);
  restore_tty();
  restore_tty_flags();
}

void NcursesTerminal::shutdown() {
  if (!active_) return;
  active_ = false;
  if (g_active) {
    // The tracking modes first, then curses leaves its screen.
    write_modes_off();
    if (shown_cursor_ != 1) curs_set(1);
    endwin();
    write_clear();
  }
  restore_tty();
  restore_tty_flags();
  g_active = 0;
  remove_handlers();
}

void NcursesTerminal::resume() {
  if (!active_) return;
  // Whoever had the terminal meanwhile may have left it cooked or
  // non-blocking. A stop that could not be caught (SIGSTOP) left the screen
  // entered: it is left first, so that entering it again starts as fresh.
  block_tty();
  reset_prog_mode();
  if (g_active) write_leave();
  write_enter();
  g_active = 1;
  shown_cursor_ = -1;
  check_size();
}

void NcursesTerminal::handle_signals(std::vector<Event>& out) {
  if (take_interrupt()) {
    Event e;
    e.kind = EV_BREAK;
    out.push_back(e);
  }
  if (take_resumed()) resume();
  if (take_resized()) {
    if (active_) check_size();
  }
}

}  // namespace platform
