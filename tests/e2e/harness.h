// End-to-end harness: runs a program in a real pseudo-terminal and reads its
// screen back through a terminal emulator (libvterm).
//
// Usage:
//
//   #include "harness.h"
//   using e2e::Pty;
//
//   Pty p({TQ58_BINARY, "-m"}, {"TQ58_COM1=/dev/null"}, tmpdir);   // 80 x 25
//   ASSERT_TRUE(p.wait_for_text("Files"));        // anywhere on the screen
//   p.send(e2e::keys::F10);                       // raw bytes as xterm sends them
//   p.send("abc");
//   p.click(3, 10);                               // left press + release at row 3, col 10
//   ASSERT_TRUE(p.wait_for_text("Open", 3000));
//   EXPECT_EQ(p.text(1, 2, 4), "Open");           // UTF-8 text of a row segment
//   EXPECT_EQ(p.fg(1, 2).index, 15);              // palette index (or .r/.g/.b)
//   p.send(e2e::keys::CtrlF1);
//   EXPECT_EQ(p.exit_status(5000), 0);            // exit code; 128+n for a signal
//   EXPECT_EQ(p.restore_problems(), "");          // alternate screen left, cursor
//                                                 // shown, mouse off, tty sane
//
// Rows and columns count from 0. Every wait pumps the program's output into
// the emulator; nothing runs in the background. Environment entries are
// "NAME=value" and replace inherited ones; TERM defaults to xterm-256color
// and LANG/LC_ALL to C.UTF-8. `run_piped` runs a program without a terminal
// (standard input from a pipe) for the "not a terminal" checks.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

// What an xterm sends for the keys the program uses.
namespace keys {
inline constexpr const char* F1 = "\x1bOP";
inline constexpr const char* F2 = "\x1bOQ";
inline constexpr const char* F3 = "\x1bOR";
inline constexpr const char* F4 = "\x1bOS";
inline constexpr const char* F5 = "\x1b[15~";
inline constexpr const char* F6 = "\x1b[17~";
inline constexpr const char* F7 = "\x1b[18~";
inline constexpr const char* F8 = "\x1b[19~";
inline constexpr const char* F9 = "\x1b[20~";
inline constexpr const char* F10 = "\x1b[21~";
inline constexpr const char* ShiftF9 = "\x1b[20;2~";
inline constexpr const char* CtrlF1 = "\x1b[1;5P";
inline constexpr const char* Up = "\x1b[A";
inline constexpr const char* Down = "\x1b[B";
inline constexpr const char* Right = "\x1b[C";
inline constexpr const char* Left = "\x1b[D";
inline constexpr const char* Home = "\x1b[H";
inline constexpr const char* End = "\x1b[F";
inline constexpr const char* PgUp = "\x1b[5~";
inline constexpr const char* PgDn = "\x1b[6~";
inline constexpr const char* Ins = "\x1b[2~";
inline constexpr const char* Del = "\x1b[3~";
inline constexpr const char* CtrlLeft = "\x1b[1;5D";
inline constexpr const char* CtrlRight = "\x1b[1;5C";
inline constexpr const char* CtrlHome = "\x1b[1;5H";
inline constexpr const char* CtrlEnd = "\x1b[1;5F";
inline constexpr const char* Enter = "\r";
inline constexpr const char* Esc = "\x1b";  // wait a little before the next key
inline constexpr const char* Tab = "\t";
inline constexpr const char* Backspace = "\x7f";
inline constexpr const char* CtrlC = "\x03";
}  // namespace keys

// Alt+letter as a terminal sends it (Esc prefix).
std::string alt(char c);

struct Color {
  bool is_default = false;  // the terminal's default colour (no SGR colour)
  int index = -1;           // palette index 0-255, -1 when given as RGB
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

struct Options {
  int rows = 25;
  int cols = 80;
  // The terminal as an earlier program may leave it: its open file
  // non-blocking (O_NONBLOCK), some signals blocked from the start.
  bool nonblocking = false;
  std::vector<int> blocked_signals = {};
};

// Processor time a running process used so far, in clock ticks (1/100 s);
// -1 when the system does not tell.
long cpu_ticks(pid_t pid);

class Pty {
 public:
  Pty(std::vector<std::string> args, std::vector<std::string> env = {}, std::string cwd = {}, Options opt = {});
  ~Pty();  // kills the program if it still runs
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Input as the terminal would send it.
  void send(std::string_view bytes);
  void send_esc();  // a lone Esc, followed by a pause so it is not taken as a prefix
  // Mouse in the xterm SGR form; row/col are cells from 0.
  void mouse_press(int row, int col, bool right = false);
  void mouse_release(int row, int col, bool right = false);
  void mouse_drag(int row, int col, bool right = false);  // motion with the button held
  void click(int row, int col, bool right = false);
  // New window size (the program gets SIGWINCH).
  void resize(int rows, int cols);
  // The terminal goes away (the emulator's side is closed): the program
  // reads end of file and gets SIGHUP. Nothing is read or sent after it.
  void hang_up();
  // Canonical input with echo, as a shell puts the terminal when a job has
  // stopped.
  void cooked_modes();

  // Waits (pumping output) until the text appears anywhere on the screen
  // (then a little longer, until the output pauses for 30 ms, so that the
  // rest of that screen is in), or until the predicate holds. false on
  // time-out.
  bool wait_for_text(std::string_view text, int timeout_ms = 5000);
  bool wait_until(const std::function<bool()>& pred, int timeout_ms = 5000);
  // Waits until the program wrote nothing for quiet_ms (at most timeout_ms).
  void wait_quiet(int quiet_ms = 150, int timeout_ms = 5000);
  // Reads what the program wrote so far without waiting.
  void pump(int wait_ms = 0);

  // The screen as the emulator shows it.
  std::string text(int row, int col, int len) const;  // UTF-8
  std::string row(int r) const;                       // whole row, UTF-8
  std::string screen() const;                         // all rows joined by '\n'
  bool contains(std::string_view text) const;
  std::uint32_t codepoint(int row, int col) const;
  Color fg(int row, int col) const;
  Color bg(int row, int col) const;
  Color fg_rgb(int row, int col) const;  // converted to RGB by the emulator's palette
  Color bg_rgb(int row, int col) const;
  bool bold(int row, int col) const;
  bool reverse(int row, int col) const;
  bool blink(int row, int col) const;
  int cursor_row() const { return cur_row_; }
  int cursor_col() const { return cur_col_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool alt_screen() const { return alt_screen_; }
  int bells() const { return bells_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Everything the program wrote, and its size (for the benchmark).
  const std::string& raw_output() const { return raw_; }
  std::size_t bytes_written() const { return raw_.size(); }

  // Waits for the program to end: its exit code, 128 + signal number when a
  // signal ended it, -1 on time-out.
  int exit_status(int timeout_ms = 5000);
  bool exited() const { return exited_; }
  // Sends a signal to the program.
  void kill(int sig);

  // After exit: "" when the terminal was put back (alternate screen left,
  // cursor shown, mouse tracking off, attributes reset, line discipline
  // sane), else a description of what was left behind.
  std::string restore_problems();

  // Debug aid: the screen and the last raw bytes, for failure messages.
  std::string dump() const;

 private:
  static int on_output(const char* s, std::size_t len, void* user);
  void read_available(int wait_ms);
  void reap(bool wait);

  pid_t pid_ = -1;
  int master_ = -1;
  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string raw_;
  bool eof_ = false;
  bool exited_ = false;
  int status_ = -1;
  int cur_row_ = 0, cur_col_ = 0;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int bells_ = 0;
  bool termios_saved_ok_ = false;
  unsigned lflag_after_ = 0, iflag_after_ = 0;
  friend struct PtyCallbacks;
};

// Runs a program with standard input, output and error on pipes (no
// terminal). Returns the exit status as exit_status() does.
struct PipedResult {
  int status = -1;
  std::string out, err;
};
PipedResult run_piped(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                      const std::string& cwd = {}, const std::string& input = {}, int timeout_ms = 5000);

// A fresh temporary directory, removed with its files on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace e2e
