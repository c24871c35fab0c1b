/*
 * Reads a terminal line with echo off, and turns SIGINT and SIGTERM into one shared flag that the
 * handler sets and the wait checks.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace platform {

namespace {

volatile std::sig_atomic_t stop_asked = 0;

void on_stop(int sig) {
  if (stop_asked) {
    // The signal is blocked while its handler runs, so the raised one takes the default action
    // once this returns.
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  stop_asked = 1;
}

}  // namespace

bool stderr_is_terminal() { return isatty(STDERR_FILENO) == 1; }

bool read_hidden_line(const char* prompt, std::string& line) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  termios old{};
  const bool tty = tcgetattr(fd, &old) == 0;
  if (tty) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also drops input typed before echo went off.
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  [[maybe_unused]] ssize_t w = write(fd, prompt, std::strlen(prompt));
  line.clear();
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n' && c != '\r') line += c;
  if (tty) tcsetattr(fd, TCSAFLUSH, &old);
  w = write(fd, "\n", 1);
  close(fd);
  return tty;
}

void catch_interrupt() {
  struct sigaction sa{};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  // Without SA_RESTART in sa_flags, a caught signal makes a blocked terminal read fail, which ends
  // the hidden line's loop.
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool interrupted() { return stop_asked != 0; }

void wait_readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  // A negative ms waits without limit.
  if (!stop_asked) poll(&p, 1, ms);
}

}  // namespace platform
