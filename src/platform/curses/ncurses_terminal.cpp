// Opening and closing the ncurses terminal: the start-up in the order that
// keeps the terminal safe (the tty modes kept, our signal handlers in before
// curses, the terminal type checked), then input, output and the strings
// that put the terminal back.
#include "platform/curses/ncurses_terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/curses/ncurses_detail.h"
#include "platform/shown_text.h"

#if defined(__SANITIZE_ADDRESS__)
#define TQ58_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TQ58_LEAK_CHECKER 1
#endif
#endif

#ifdef TQ58_LEAK_CHECKER
// ncurses keeps what it allocates while it starts for as long as the
// program runs, and does not free all of it when it cannot start (an
// unknown terminal type): the leak checker of the sanitizer build is told
// to pass over allocations made inside the library, and only those.
extern "C" const char* __lsan_default_suppressions() { return "leak:libtinfo.so\nleak:libncursesw.so\n"; }
#endif

namespace platform {
namespace {

NcursesTerminal* g_term = nullptr;  // the one open terminal

}  // namespace

using namespace ncurses_detail;

std::unique_ptr<NcursesTerminal> NcursesTerminal::open(std::string& error) {
  return open_only_terminal(g_term, error, [](std::string& why) {
    std::unique_ptr<NcursesTerminal> t(new NcursesTerminal());
    if (!t->start(why)) t.reset();
    return t;
  });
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
  save_tty();
  block_tty();
  // Only the character type: numbers keep the C locale's decimal point.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  if (!open_wake_pipe(error)) {
    restore_tty_flags();
    return false;
  }
  // Our handlers go in first: curses then leaves these signals alone.
  install_handlers();
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    restore_tty_flags();
    remove_handlers();
    error = "TERM is not set";
    return false;
  }
  // A window larger than curses can hold makes it refuse to start: it then
  // starts on the terminal type's own size, and check_size() tells it what
  // it can take.
  int rows = 0, cols = 0;
  if (window_size(rows, cols) && (rows > CURSES_SIZE_LIMIT || cols > CURSES_SIZE_LIMIT)) use_env(FALSE);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    restore_tty_flags();
    remove_handlers();
    error = "cannot use the terminal type \"" + shown_text(term) + "\"";
    return false;
  }
  // A screen of fixed cells needs a terminal that can place the cursor
  // (not "dumb", not a printing terminal).
  if (!can_place_cursor()) {
    endwin();
    delscreen(screen);
    restore_tty();
    restore_tty_flags();
    remove_handlers();
    error =
        "the terminal type \"" + shown_text(term) + "\" cannot place the cursor; set TERM to the terminal's real type";
    return false;
  }
  start_input();
  start_output();

  std::string modes_off;
  mode_on_ = mouse_modes(term, modes_off);
  const std::string rmcup = capability("rmcup");
  set_restore_strings(modes_off, capability("sgr0") + capability("cnorm") + rmcup,
                      rmcup.empty() ? capability("clear") : std::string(), capability("smcup") + mode_on_);

  active_ = true;
  set_in_program_modes(true);
  erase();
  wnoutrefresh(stdscr);
  doupdate();
  write_all(OUT_FD, mode_on_);
  check_size();
  return true;
}

}  // namespace platform
