/*
 * Starts a program on a pseudo-terminal and feeds its output to a libvterm emulator, so that tests
 * can send keys and mouse events and then examine the screen, the colours and the exit status.
 * Nothing arrives in the background: output and the end of the child are noticed when a call
 * reaches read_available, which the waiting methods do in a loop, while the screen queries show
 * what was read last. The raw bytes are kept beside the emulated screen, for checks the emulator
 * does not answer. A separate path runs a program on plain pipes, and small helpers measure
 * processor time and hold a temporary directory.
 */
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so setting the system time cannot stretch or cut a timeout.
long ms_since(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// The environment of the child: ours, minus what would mislead a terminal
// program about its size, with the caller's entries on top.
std::vector<std::string> child_env(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  auto name_of = [](const std::string& e) { return e.substr(0, e.find('=')); };
  auto overridden = [&](const std::string& name) {
    for (const auto& e : extra)
      if (name_of(e) == name) return true;
    return false;
  };
  for (char** e = environ; *e; ++e) {
    std::string s(*e);
    std::string n = name_of(s);
    // An inherited entry the caller overrides is left out, because getenv finds the first of two
    // entries with one name and the old value would win. TERM, LANG and LC_ALL go in any case and
    // are set again below.
    if (n == "LINES" || n == "COLUMNS" || n == "TERM" || n == "LANG" || n == "LC_ALL" || overridden(n)) continue;
    env.push_back(s);
  }
  if (!overridden("TERM")) env.push_back("TERM=xterm-256color");
  if (!overridden("LANG")) env.push_back("LANG=C.UTF-8");
  if (!overridden("LC_ALL")) env.push_back("LC_ALL=C.UTF-8");
  for (const auto& e : extra) env.push_back(e);
  return env;
}

// The pointers refer into the strings of v, so v must stay alive and unchanged until execve has
// used them. The null at the end is what execve stops at.
std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (auto& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Runs in the forked child and ends in execve or _exit, which leaves the parent's copied stdio
// buffers and exit handlers alone. The exit statuses follow the shell: 126 when the directory
// cannot be entered, 127 when the program cannot be started. execve does not search PATH, so
// args[0] has to be a path.
[[noreturn]] void exec_child(std::vector<std::string> args, const std::vector<std::string>& env, const std::string& cwd,
                             const Options& opt = {}) {
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  std::vector<std::string> envs = child_env(env);
  auto argv = c_strings(args);
  auto envp = c_strings(envs);
  // Signals the test runner may have ignored or blocked must not leak in;
  // the ones the test asks for are blocked.
  for (int s = 1; s < NSIG; ++s)
    if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
  // SIG_SETMASK replaces the inherited mask as a whole, and the new mask survives execve. With no
  // signals asked for, the program starts with none blocked.
  sigset_t mask;
  sigemptyset(&mask);
  for (int s : opt.blocked_signals) sigaddset(&mask, s);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  // The flag belongs to the open file and not to the descriptor, so it outlives execve and is seen
  // by whatever else uses this terminal afterwards.
  if (opt.nonblocking) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// Maps a wait status as a shell does: exit 3 gives 3, an end by SIGHUP (1) gives 129. A status
// that is neither gives -1.
int decode_status(int st) {
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return -1;
}

// Encodes one code point in one to four bytes. U+2502 takes the third branch: 0xE0 | 2, 0x80 |
// 0x14 and 0x80 | 0x02 give E2 94 82.
void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

// Builds an SGR mouse report. Callers count cells from 0, the protocol from 1 and with the column
// first: a press of button 0 at row 4, column 9 becomes ESC [ < 0 ; 10 ; 5 M. A release differs
// only in the final m.
std::string sgr_mouse(int button, int row, int col, bool release) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
         (release ? "m" : "M");
}

}  // namespace

std::string alt(char c) { return std::string("\x1b") + c; }

// Static functions, because libvterm takes plain function pointers; the user argument carries the
// Pty the event belongs to. Returning 1 tells libvterm that the event was handled.
struct PtyCallbacks {
  static int movecursor(VTermPos pos, VTermPos, int visible, void* user) {
    auto* p = static_cast<Pty*>(user);
    p->cur_row_ = pos.row;
    p->cur_col_ = pos.col;
    (void)visible;
    return 1;
  }
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* p = static_cast<Pty*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) p->cursor_visible_ = val->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) p->alt_screen_ = val->boolean;
    return 1;
  }
  static int bell(void* user) {
    ++static_cast<Pty*>(user)->bells_;
    return 1;
  }
};

namespace {
// The entries are matched by position, and a null one is an event nobody follows. libvterm keeps
// the pointer to this table, so it has to outlive the terminals that use it.
VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, PtyCallbacks::movecursor, PtyCallbacks::settermprop, PtyCallbacks::bell, nullptr,
    nullptr, nullptr,
};
}  // namespace

// The emulator is ready before the fork, so the first output already finds it. When forkpty fails,
// master_ is -1 and no child is recorded as ended: reads then only pass the time, and waits for
// the program run into their timeouts.
Pty::Pty(std::vector<std::string> args, std::vector<std::string> env, std::string cwd, Options opt)
    : rows_(opt.rows), cols_(opt.cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Gives the screen layer its second buffer, which it needs to follow a program onto the
  // alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
  vterm_screen_reset(screen_, 1);
  // Answers of the emulator (cursor reports and such) go back to the program.
  vterm_output_set_callback(
      vt_, [](const char* s, size_t len, void* user) { on_output(s, len, user); }, this);

  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) exec_child(std::move(args), env, cwd, opt);
  if (pid_ < 0) {
    master_ = -1;
    return;
  }
  // Non-blocking, so that read_available can drain until EAGAIN and send can turn to reading when
  // the terminal takes no more input.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// SIGKILL also ends a stopped program, so the blocking reap that follows leaves no zombie behind.
// It is skipped once the child has been reaped.
Pty::~Pty() {
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

// Called from inside vterm_input_write, while read_available is still in its loop, so it makes one
// write attempt and does not wait. After hang_up there is no descriptor to answer on.
int Pty::on_output(const char* s, std::size_t len, void* user) {
  auto* p = static_cast<Pty*>(user);
  if (p->master_ >= 0 && !p->eof_) {
    ssize_t r = write(p->master_, s, len);
    (void)r;
  }
  return 0;
}

// A write may take only part of the bytes, so done marks where the next one goes on. After 5
// seconds, or on an error other than EAGAIN or EINTR, it gives up without a report.
void Pty::send(std::string_view bytes) {
  std::size_t done = 0;
  auto t0 = Clock::now();
  while (done < bytes.size() && master_ >= 0 && ms_since(t0) < 5000) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      read_available(5);  // the program may be blocked writing to us
    }
  }
  read_available(0);
}

// ESC also begins Alt and function key sequences. The pause lets the program decide that this one
// stands alone before the next key follows.
void Pty::send_esc() {
  send("\x1b");
  pump(120);
}

void Pty::mouse_press(int row, int col, bool right) { send(sgr_mouse(right ? 2 : 0, row, col, false)); }
void Pty::mouse_release(int row, int col, bool right) { send(sgr_mouse(right ? 2 : 0, row, col, true)); }
// 32 marks motion and is added to the button number, so a drag with the right button is sent as
// 34.
void Pty::mouse_drag(int row, int col, bool right) { send(sgr_mouse(32 + (right ? 2 : 0), row, col, false)); }
void Pty::click(int row, int col, bool right) {
  mouse_press(row, col, right);
  mouse_release(row, col, right);
}

void Pty::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator changes size before the kernel tells the program, so the redraw that follows
  // meets a screen of the new size.
  vterm_set_size(vt_, rows, cols);
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

// Closing the master is what a closed terminal window looks like to the program. With eof_ set,
// read_available no longer reads but still reaps, so exit_status keeps working.
void Pty::hang_up() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  eof_ = true;
}

// Settings made through the master apply to the program's own side, as both ends share one
// terminal.
void Pty::cooked_modes() {
  struct termios t {};
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return;
  t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
  t.c_iflag |= ICRNL | IXON;
  t.c_oflag |= OPOST;
  tcsetattr(master_, TCSANOW, &t);
}

// Waits up to wait_ms for output, then takes all there is without waiting again, and finally looks
// whether the child has ended. After end of file it sleeps instead while the child lives, so that
// the loops built on it do not spin.
void Pty::read_available(int wait_ms) {
  if (master_ < 0 || eof_) {
    reap(false);
    if (!exited_ && wait_ms > 0) poll(nullptr, 0, wait_ms);  // nothing more to read: only wait
    return;
  }
  struct pollfd pfd {
    master_, POLLIN, 0
  };
  int r = poll(&pfd, 1, wait_ms);
  if (r <= 0) {
    reap(false);
    return;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      raw_.append(buf, static_cast<std::size_t>(n));
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN)) eof_ = true;  // EIO: the program closed its side
    break;
  }
  reap(false);
}

// Reads for the whole of wait_ms in slices of at most 20 ms: pump(50) on a silent terminal waits
// about 20, 20 and 10 ms. Even pump(0) reads once.
void Pty::pump(int wait_ms) {
  auto t0 = Clock::now();
  do {
    read_available(std::max(0, std::min(20, wait_ms - int(ms_since(t0)))));
  } while (ms_since(t0) < wait_ms);
}

// Collects the child at most once. After that its number may be given to another process, so
// exited_ guards each use of pid_.
void Pty::reap(bool wait) {
  if (pid_ <= 0 || exited_) return;
  int st = 0;
  pid_t r = waitpid(pid_, &st, wait ? 0 : WNOHANG);
  if (r == pid_) {
    exited_ = true;
    status_ = decode_status(st);
  }
}

// The condition is tested at least once, even with a timeout of 0. Once the terminal is at end of
// file and the child is reaped, nothing more can change, so the last test decides without waiting
// out the timeout.
bool Pty::wait_until(const std::function<bool()>& pred, int timeout_ms) {
  auto t0 = Clock::now();
  for (;;) {
    read_available(0);
    if (pred()) return true;
    if (ms_since(t0) >= timeout_ms) return false;
    if (eof_ && exited_) {
      read_available(0);
      return pred();
    }
    read_available(20);
  }
}

bool Pty::wait_for_text(std::string_view text, int timeout_ms) {
  if (!wait_until([&] { return contains(text); }, timeout_ms)) return false;
  wait_quiet(30, 500);  // the rest of the same screen, usually in the next read
  return true;
}

// Quiet means that raw_ has not grown for quiet_ms; each new byte starts the count again. Running
// into timeout_ms returns just the same, so the caller cannot tell the two apart.
void Pty::wait_quiet(int quiet_ms, int timeout_ms) {
  auto t0 = Clock::now();
  std::size_t last = raw_.size();
  auto quiet_since = Clock::now();
  while (ms_since(t0) < timeout_ms) {
    read_available(10);
    if (raw_.size() != last) {
      last = raw_.size();
      quiet_since = Clock::now();
    } else if (ms_since(quiet_since) >= quiet_ms) {
      return;
    }
    if (eof_) return;
  }
}

// 0 stands both for an empty cell and for a position outside the screen.
std::uint32_t Pty::codepoint(int row, int col) const {
  VTermScreenCell cell;
  if (vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell) == 0) return 0;
  return cell.chars[0];
}

// len counts columns, not bytes: a cell may add several bytes, and an empty one adds a space. The
// text is cut at the right edge, so it can cover fewer than len columns.
std::string Pty::text(int row, int col, int len) const {
  std::string s;
  for (int c = col; c < col + len && c < cols_; ++c) {
    VTermScreenCell cell;
    if (vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell) == 0) break;
    if (cell.chars[0] == 0) {
      s.push_back(' ');
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) append_utf8(s, cell.chars[i]);
  }
  return s;
}

std::string Pty::row(int r) const { return text(r, 0, cols_); }

std::string Pty::screen() const {
  std::string s;
  for (int r = 0; r < rows_; ++r) {
    if (r) s.push_back('\n');
    s += row(r);
  }
  return s;
}

// Searches row by row, so text that continues on the next row is not found.
bool Pty::contains(std::string_view t) const {
  for (int r = 0; r < rows_; ++r)
    if (row(r).find(t) != std::string::npos) return true;
  return false;
}

namespace {
Color color_of(const VTermColor& c) {
  Color out;
  // The caller does not say whether this is a foreground or a background, so either default mark
  // counts. The index or the RGB values are filled in as well.
  out.is_default = VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c);
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.index = c.indexed.idx;
  } else {
    out.r = c.rgb.red;
    out.g = c.rgb.green;
    out.b = c.rgb.blue;
  }
  return out;
}
}  // namespace

Color Pty::fg(int row, int col) const {
  // Zeroed first, because libvterm leaves the cell alone when the position is outside the screen.
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  return color_of(cell.fg);
}

Color Pty::bg(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  return color_of(cell.bg);
}

Color Pty::fg_rgb(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  // Turns a palette index into its RGB values, so colours set in different ways can be compared.
  vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
  return color_of(cell.fg);
}

Color Pty::bg_rgb(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  vterm_screen_convert_color_to_rgb(screen_, &cell.bg);
  return color_of(cell.bg);
}

bool Pty::bold(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  return cell.attrs.bold;
}

bool Pty::reverse(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  return cell.attrs.reverse;
}

bool Pty::blink(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  return cell.attrs.blink;
}

// Keeps reading while it waits, since a program blocked on a full terminal could not end. -1 means
// it was still not seen to end at the timeout; it is left running.
int Pty::exit_status(int timeout_ms) {
  auto t0 = Clock::now();
  while (!exited_) {
    read_available(20);
    if (ms_since(t0) >= timeout_ms) return -1;
  }
  read_available(0);  // what is left in the buffer
  return status_;
}

void Pty::kill(int sig) {
  if (pid_ > 0 && !exited_) ::kill(pid_, sig);
}

// Meant for after the program has ended; an empty result means nothing was found. The terminal
// modes are read through the master and are not checked after hang_up.
std::string Pty::restore_problems() {
  read_available(0);
  std::string problems;
  auto add = [&](const std::string& p) {
    if (!problems.empty()) problems += "; ";
    problems += p;
  };
  if (alt_screen_) add("alternate screen still active");
  if (!cursor_visible_) add("cursor left hidden");
  // A private mode is left on when its last setting is "h".
  for (const char* mode : {"1000", "1002", "1003", "1006"}) {
    std::string on = std::string("\x1b[?") + mode + "h";
    std::string off = std::string("\x1b[?") + mode + "l";
    // The later position wins: on at 10, off at 90 and on again at 200 is reported, and a mode
    // that was never switched on passes.
    auto h = raw_.rfind(on);
    auto l = raw_.rfind(off);
    if (h != std::string::npos && (l == std::string::npos || l < h))
      add(std::string("mouse mode ") + mode + " left on");
  }
  struct termios t {};
  if (master_ >= 0 && tcgetattr(master_, &t) == 0) {
    if (!(t.c_lflag & ICANON)) add("canonical input left off");
    if (!(t.c_lflag & ECHO)) add("echo left off");
    if (!(t.c_lflag & ISIG)) add("signals (ISIG) left off");
  }
  return problems;
}

std::string Pty::dump() const {
  std::string s = "---- screen ----\n" + screen() + "\n---- last output ----\n";
  std::string tail = raw_.size() > 400 ? raw_.substr(raw_.size() - 400) : raw_;
  // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20 and
  // escaped.
  for (unsigned char c : tail) {
    if (c == 0x1b) {
      s += "\\e";
    } else if (c < 0x20 || c == 0x7f) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      s += b;
    } else {
      s.push_back(char(c));
    }
  }
  return s + "\n";
}

// One deadline covers both reading the output and waiting for the end. The input is written before
// any output is read, so it should fit the pipe's buffer.
PipedResult run_piped(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
                      const std::string& input, int timeout_ms) {
  PipedResult res;
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return res;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must not keep its copy of the writing end of its own input, or it would never read
    // end of file there.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    setsid();  // no controlling terminal either
    exec_child(args, env, cwd);
  }
  close(in[0]);
  // While the parent held the writing ends of the output pipes, its reads would never come to end
  // of file.
  close(out[1]);
  close(err[1]);
  if (!input.empty()) {
    ssize_t w = write(in[1], input.data(), input.size());
    (void)w;
  }
  close(in[1]);
  auto t0 = Clock::now();
  struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0 && ms_since(t0) < timeout_ms) {
    if (poll(fds, 2, 50) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? res.out : res.err).append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the other stream is read on alone.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int st = 0;
  // A program can close its output and run on, so its end is awaited separately. At the deadline
  // it is killed and the status is -1, not the 137 that decode_status would give.
  for (;;) {
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      res.status = decode_status(st);
      break;
    }
    if (ms_since(t0) >= timeout_ms) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      res.status = -1;
      break;
    }
    usleep(10000);
  }
  return res;
}

// User plus system time in clock ticks, or -1 when the process cannot be read.
long cpu_ticks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold spaces and parentheses, so fields are counted from the
  // last one. Two characters on is field 3, the state; skipping 3 to 13 leaves utime (14) and
  // stime (15).
  auto end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  std::istringstream rest(stat.substr(end_of_name + 2));
  std::string field;
  for (int i = 3; i < 14; ++i) rest >> field;  // state to cmajflt
  long utime = 0, stime = 0;
  if (!(rest >> utime >> stime)) return -1;
  return utime + stime;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tq58e2e.XXXXXX").string();
  // mkdtemp replaces the X's in place. On failure path_ stays empty, and the destructor then
  // removes nothing.
  if (mkdtemp(tmpl.data())) path_ = tmpl;
}

TempDir::~TempDir() {
  if (!path_.empty()) {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
}

}  // namespace e2e
