// The ncurses terminal's input: the tty in raw mode and read by the program
// itself (curses never reads it), the mouse tracking modes, the Esc delay
// that tells a lone Esc from the start of a sequence, and the key map that
// turns the bytes into PC key codes and mouse events.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/curses/ncurses_detail.h"
#include "platform/curses/ncurses_terminal.h"

namespace platform {

std::int64_t ncurses_detail::now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

using namespace ncurses_detail;

void NcursesTerminal::start_input() {
  raw();  // Ctrl+C, Ctrl+S, Ctrl+Z arrive as bytes
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // curses must never read the input itself
  decoder_.add_terminal_keys([](const char* name) { return capability(name); });
}

std::string NcursesTerminal::mouse_modes(const std::string& term, std::string& off) {
  // xterm and its kin report the mouse (press, release, motion while a
  // button is held) in the SGR form, and send Alt as an Esc prefix.
  bool xterm_like = !capability("kmous").empty() || term.rfind("xterm", 0) == 0 || term.rfind("screen", 0) == 0 ||
                    term.rfind("tmux", 0) == 0 || term.rfind("rxvt", 0) == 0;
  std::string on;
  if (xterm_like) {
    on = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
    off = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
    if (term.rfind("xterm", 0) == 0) {
      on += "\x1b[?1036h";
      off += "\x1b[?1036l";
    }
  }
  return on;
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

bool NcursesTerminal::wait_input(int timeout_ms, std::vector<Event>& out) { return wait(timeout_ms, out, -1).input; }

Terminal::Ready NcursesTerminal::wait_input_or_fd(int timeout_ms, std::vector<Event>& out, int fd) {
  return wait(timeout_ms, out, fd);
}

Terminal::Ready NcursesTerminal::wait(int timeout_ms, std::vector<Event>& out, int fd) {
  const std::size_t before = out.size();
  const std::int64_t start = now_ms();
  std::vector<Event> got;
  for (;;) {
    handle_signals(got);
    accept(got, out);
    if (out.size() > before) return {true, false};
    if (!active_) return {};

    const std::int64_t now = now_ms();
    int wait_ms = timeout_ms < 0 ? -1 : std::max(0, timeout_ms - static_cast<int>(now - start));
    // An unfinished sequence gets the Esc delay after its last byte, also
    // over several short waits (a program polling for Esc with timeout 0).
    bool pending = decoder_.incomplete();
    int esc_left = pending ? std::max(0, static_cast<int>(pending_since_ms_ + ESC_DELAY_MS - now)) : 0;
    if (pending && (wait_ms < 0 || wait_ms > esc_left)) wait_ms = esc_left;
    // poll() passes over a negative descriptor.
    struct pollfd fds[3] = {{IN_FD, POLLIN, 0}, {wake_fd(), POLLIN, 0}, {fd, POLLIN, 0}};
    int r = poll(fds, 3, wait_ms);
    if (r < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    if (fds[1].revents & POLLIN) drain_wake();
    const bool fd_ready = fds[2].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      char buf[4096];
      ssize_t n = read(IN_FD, buf, sizeof buf);
      if (n > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        decoder_.take(got, false);
        if (decoder_.incomplete()) pending_since_ms_ = now_ms();  // the delay runs from the last byte
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: end as a hang-up does, also when SIGHUP is
        // blocked or ignored (a program that cannot read its keys again
        // would only wait on a closed line).
        shutdown();
        end_as_hangup();
      }
    } else if (r == 0 && pending && now_ms() - pending_since_ms_ >= ESC_DELAY_MS) {
      decoder_.take(got, true);  // nothing followed: a lone Esc
    }
    accept(got, out);
    if (out.size() > before || fd_ready) return {out.size() > before, fd_ready};
    if (timeout_ms >= 0 && now_ms() - start >= timeout_ms) return {};
  }
}

}  // namespace platform
