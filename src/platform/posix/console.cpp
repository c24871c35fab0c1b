#include "platform/console.h"

#include "os.h"

#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Set by the signal handler, read by every thread that transfers.
std::atomic<bool> stop_asked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set in a signal handler");

void on_stop(int sig) {
  const int saved = errno;  // the code the signal interrupted may be about to read it
  // The terminal went: a shell passes its own hang-up on, so more may come,
  // and none ends the run.
  if (sig != SIGHUP && stop_asked.load()) {
    signal(sig, SIG_DFL);
    raise(sig);
  }
  stop_asked.store(true);
  errno = saved;
}

}  // namespace

bool stderr_is_terminal() { return isatty(STDERR_FILENO) == 1; }

bool stderr_moves_cursor() {
  const char* term = std::getenv("TERM");
  return stderr_is_terminal() && term && *term && std::strcmp(term, "dumb") != 0;
}
bool stdout_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

int stderr_columns() {
  struct winsize ws {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

int stderr_rows() {
  struct winsize ws {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return 24;
}

Hidden read_hidden_line(const char* prompt, std::string& line) {
  line.clear();
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Hidden::NO_TERMINAL;
  termios old{};
  if (tcgetattr(fd, &old) != 0) {
    close(fd);
    return Hidden::NO_TERMINAL;
  }
  // No echo, and Ctrl+C read as a key: a signal now would end the program
  // with the echo off. Keys one by one, so the line editing is ours.
  termios quiet = old;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ISIG | ICANON);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSAFLUSH, &quiet);
  [[maybe_unused]] ssize_t w = write(fd, prompt, std::strlen(prompt));
  Hidden result = Hidden::LINE;
  char c;
  while (true) {
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n' || c == '\r') break;
    if (c == 0x03) {
      result = Hidden::CANCELLED;
      line.clear();
      break;
    }
    if (c == 0x7F || c == 0x08) {
      if (!line.empty()) line.pop_back();
    } else if (c == 0x15) {  // Ctrl+U
      line.clear();
    } else {
      line += c;
    }
  }
  tcsetattr(fd, TCSAFLUSH, &old);
  w = write(fd, "\n", 1);
  close(fd);
  return result;
}

void catch_interrupt(bool hangup) {
  struct sigaction sa {};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  if (hangup) sigaction(SIGHUP, &sa, nullptr);
}

bool interrupted() { return stop_asked.load(); }

bool wait_fd_readable(int fd, int ms) {
  struct pollfd p = {fd, POLLIN, 0};
  int r;
  do r = poll(&p, 1, ms);
  while (r < 0 && errno == EINTR);
  return r > 0;
}

void wait_readable(const SerialPort& port, int ms) {
  pollfd p{port.fd(), POLLIN, 0};
  if (!stop_asked.load()) poll(&p, 1, ms);
}

}  // namespace platform
