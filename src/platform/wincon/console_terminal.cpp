#include "platform/wincon/console_terminal.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The serial port's event mask of the same name would stand for the
// program's Ctrl-Break event.
#undef EV_BREAK

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/screen_terminal.h"

namespace platform {
namespace {

const wchar_t* const small_text = L"TQ58 needs a terminal of at least 80 x 25 characters.";

// A window whose size changed without telling (a buffer larger than the
// window) is looked at this often.
constexpr int SIZE_CHECK_MS = 250;

// What the console was like before the program took it, and what it took:
// plain data, for the control handler runs on a thread of its own.
struct Console {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;     // the user's screen buffer
  HANDLE screen = INVALID_HANDLE_VALUE;  // the program's
  DWORD in_mode = 0, out_mode = 0;
  UINT cp = 0, out_cp = 0;
  CONSOLE_CURSOR_INFO cursor{};
  bool have_cursor = false;
};

Console g_console;
std::atomic<bool> g_active{false};  // the console is in the program's modes
std::atomic<bool> g_break{false};   // Ctrl+C or Ctrl+Break since the last look
HANDLE g_wake = nullptr;            // set by the handler to end a wait
ConsoleTerminal* g_term = nullptr;  // the one open terminal
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

BOOL WINAPI on_control(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_break = true;
      if (g_wake) SetEvent(g_wake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The console is going: end as a hang-up ends the program on Unix,
      // with the console put back in case it stays (a logoff that is
      // cancelled).
      ConsoleTerminal::emergency_restore();
      TerminateProcess(GetCurrentProcess(), 128 + 1);
      return TRUE;
    default:
      return FALSE;
  }
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* info) {
  ConsoleTerminal::emergency_restore();
  return g_previous_filter ? g_previous_filter(info) : EXCEPTION_CONTINUE_SEARCH;
}

HANDLE open_console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

void close_handle(HANDLE& h) {
  if (h != INVALID_HANDLE_VALUE && h != nullptr) CloseHandle(h);
  h = INVALID_HANDLE_VALUE;
}

}  // namespace

std::unique_ptr<ConsoleTerminal> ConsoleTerminal::open(std::string& error) {
  return open_only_terminal(g_term, error, [](std::string& why) {
    std::unique_ptr<ConsoleTerminal> t(new ConsoleTerminal());
    if (!t->start(why)) t.reset();
    return t;
  });
}

ConsoleTerminal::~ConsoleTerminal() {
  shutdown();
  if (g_term == this) g_term = nullptr;
}

bool ConsoleTerminal::start(std::string& error) {
  Console c;
  c.in = open_console(L"CONIN$");
  c.out = open_console(L"CONOUT$");
  if (c.in == INVALID_HANDLE_VALUE || c.out == INVALID_HANDLE_VALUE || !GetConsoleMode(c.in, &c.in_mode) ||
      !GetConsoleMode(c.out, &c.out_mode)) {
    close_handle(c.in);
    close_handle(c.out);
    error = "there is no console window to draw in; run tq58 in a console window";
    return false;
  }
  c.cp = GetConsoleCP();
  c.out_cp = GetConsoleOutputCP();
  c.have_cursor = GetConsoleCursorInfo(c.out, &c.cursor) != 0;
  // A screen buffer of the program's own: the user's comes back unchanged,
  // as the alternate screen of a Unix terminal does.
  c.screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (c.screen == INVALID_HANDLE_VALUE) {
    close_handle(c.in);
    close_handle(c.out);
    error = "cannot make a screen buffer in the console";
    return false;
  }
  if (!g_wake) g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_console = c;

  // Keys, the mouse and size changes as records; Ctrl+C to the handler;
  // quick edit off (a click would select text instead of reaching us).
  SetConsoleMode(c.in, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleCP(CP_UTF8);
  SetConsoleOutputCP(CP_UTF8);
  g_break = false;
  SetConsoleCtrlHandler(on_control, TRUE);
  g_previous_filter = SetUnhandledExceptionFilter(on_crash);

  // The buffer as large as the window, so that nothing scrolls.
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(c.out, &info)) {
    COORD size = {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                  static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    SetConsoleScreenBufferSize(c.screen, size);
  }
  SetConsoleActiveScreenBuffer(c.screen);
  g_active = true;
  active_ = true;
  check_size();
  return true;
}

void ConsoleTerminal::emergency_restore() {
  if (!g_active.exchange(false)) return;
  const Console& c = g_console;
  SetConsoleActiveScreenBuffer(c.out);
  if (c.have_cursor) SetConsoleCursorInfo(c.out, &c.cursor);
  // ENABLE_EXTENDED_FLAGS makes the quick-edit bit count, on or off.
  SetConsoleMode(c.in, c.in_mode | ENABLE_EXTENDED_FLAGS);
  SetConsoleMode(c.out, c.out_mode);
  if (c.cp) SetConsoleCP(c.cp);
  if (c.out_cp) SetConsoleOutputCP(c.out_cp);
}

void ConsoleTerminal::shutdown() {
  if (!active_) return;
  active_ = false;
  emergency_restore();
  SetConsoleCtrlHandler(on_control, FALSE);
  SetUnhandledExceptionFilter(g_previous_filter);
  close_handle(g_console.screen);
  close_handle(g_console.in);
  close_handle(g_console.out);
}

void ConsoleTerminal::check_size() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!active_ || !GetConsoleScreenBufferInfo(g_console.screen, &info)) return;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1, cols = info.srWindow.Right - info.srWindow.Left + 1;
  const int top = info.srWindow.Top, left = info.srWindow.Left;
  const bool same = sized_ && rows == rows_ && cols == cols_ && top == top_ && left == left_;
  if (same) return;
  rows_ = rows;
  cols_ = cols;
  top_ = top;
  left_ = left;
  sized_ = true;
  // What was drawn for the old window goes; the buffer keeps no scrolled-off rows.
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(g_console.screen, L' ', cells, {0, 0}, &done);
  FillConsoleOutputAttribute(g_console.screen, 0x07, cells, {0, 0}, &done);
  too_small_ = rows_ < Display::ROWS || cols_ < Display::COLS;
  shown_valid_ = false;
  shown_cursor_ = -1;  // set anew by the drawing below
  if (too_small_)
    show_small_message();
  else
    redraw(true);
}

void ConsoleTerminal::show_small_message() {
  wchar_t size[96];
  std::swprintf(size, sizeof size / sizeof size[0], L"This one has %d x %d. Please make it larger.", cols_, rows_);
  const wchar_t* lines[] = {small_text, size};
  for (int i = 0; i < 2; ++i) {
    const int len = static_cast<int>(std::wcslen(lines[i]));
    const int row = rows_ / 2 - 1 + i;
    if (row < 0 || row >= rows_) continue;
    DWORD done = 0;
    COORD at = {static_cast<SHORT>(left_ + std::max(0, (cols_ - len) / 2)), static_cast<SHORT>(top_ + row)};
    WriteConsoleOutputCharacterW(g_console.screen, lines[i], static_cast<DWORD>(std::min(len, cols_)), at, &done);
  }
  CONSOLE_CURSOR_INFO hidden = {g_console.have_cursor ? g_console.cursor.dwSize : 25, FALSE};
  SetConsoleCursorInfo(g_console.screen, &hidden);
  shown_cursor_ = 0;
}

void ConsoleTerminal::redraw(bool all) {
  if (!active_ || too_small_) return;
  if (all) shown_valid_ = false;
  // Each run of changed cells of a row in one write.
  CHAR_INFO run[Display::COLS];
  for (int r = 0; r < Display::ROWS; ++r) {
    for (int c = 0; c < Display::COLS;) {
      if (shown_valid_ && want_[r][c] == shown_[r][c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < Display::COLS && !(shown_valid_ && want_[r][end] == shown_[r][end])) {
        const Cell& cell = want_[r][end];
        // The PC attribute is the console's: background x 16 + foreground.
        run[end - c].Char.UnicodeChar = static_cast<WCHAR>(cell.ch ? cp437_to_unicode[cell.ch] : U' ');
        run[end - c].Attributes = cell.attr;
        shown_[r][end] = cell;
        ++end;
      }
      SMALL_RECT to = {static_cast<SHORT>(left_ + c), static_cast<SHORT>(top_ + r), static_cast<SHORT>(left_ + end - 1),
                       static_cast<SHORT>(top_ + r)};
      WriteConsoleOutputW(g_console.screen, run, {static_cast<SHORT>(end - c), 1}, {0, 0}, &to);
      c = end;
    }
  }
  shown_valid_ = true;
  place_cursor();
}

void ConsoleTerminal::place_cursor() {
  const bool in_range = cur_row_ >= 0 && cur_row_ < Display::ROWS && cur_col_ >= 0 && cur_col_ < Display::COLS;
  const int vis = cur_on_ && in_range ? 1 : 0;
  if (vis)
    SetConsoleCursorPosition(g_console.screen,
                             {static_cast<SHORT>(left_ + cur_col_), static_cast<SHORT>(top_ + cur_row_)});
  if (vis != shown_cursor_) {
    CONSOLE_CURSOR_INFO ci = {g_console.have_cursor ? g_console.cursor.dwSize : 25, vis ? TRUE : FALSE};
    SetConsoleCursorInfo(g_console.screen, &ci);
    shown_cursor_ = vis;
  }
}

void ConsoleTerminal::flush(const Display& d) {
  for (int r = 0; r < Display::ROWS; ++r)
    for (int c = 0; c < Display::COLS; ++c) want_[r][c] = d.at(r, c);
  cur_row_ = d.cursor_row();
  cur_col_ = d.cursor_col();
  cur_on_ = d.cursor_visible();
  if (!active_) return;
  check_size();  // a resize since the last wait: draw for the new size
  redraw(false);
}

void ConsoleTerminal::beep(int freq_hz, int ms) {
  if (!active_) return;
  Beep(static_cast<DWORD>(std::clamp(freq_hz, 37, 32767)), static_cast<DWORD>(std::clamp(ms, 1, 1000)));
}

void ConsoleTerminal::read_input(std::vector<Event>& out) {
  INPUT_RECORD records[128];
  DWORD count = 0;
  while (GetNumberOfConsoleInputEvents(g_console.in, &count) && count > 0) {
    if (!ReadConsoleInputW(g_console.in, records, 128, &count) || count == 0) return;
    for (DWORD i = 0; i < count; ++i) {
      const INPUT_RECORD& r = records[i];
      if (r.EventType == KEY_EVENT) {
        wincon::KeyRecord k;
        k.down = r.Event.KeyEvent.bKeyDown != 0;
        k.vk = r.Event.KeyEvent.wVirtualKeyCode;
        k.ch = static_cast<char16_t>(r.Event.KeyEvent.uChar.UnicodeChar);
        k.state = r.Event.KeyEvent.dwControlKeyState;
        k.repeat = r.Event.KeyEvent.wRepeatCount;
        wincon::translate_key(k, out);
      } else if (r.EventType == MOUSE_EVENT) {
        wincon::MouseRecord m;
        m.row = r.Event.MouseEvent.dwMousePosition.Y - top_;
        m.col = r.Event.MouseEvent.dwMousePosition.X - left_;
        m.buttons = r.Event.MouseEvent.dwButtonState;
        m.state = r.Event.MouseEvent.dwControlKeyState;
        m.flags = r.Event.MouseEvent.dwEventFlags;
        mouse_.translate(m, out);
      } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        check_size();
      }
    }
  }
}

void ConsoleTerminal::accept(std::vector<Event>& in, std::vector<Event>& out) {
  for (const auto& e : in) {
    // Nothing is typed blind into a screen the user cannot see.
    if (too_small_ && e.kind != EV_BREAK) continue;
    if (e.kind == EV_MOUSE && (e.row < 0 || e.col < 0 || e.row >= Display::ROWS || e.col >= Display::COLS)) continue;
    out.push_back(e);
  }
  in.clear();
}

bool ConsoleTerminal::wait_input(int timeout_ms, std::vector<Event>& out) { return wait(timeout_ms, out, -1).input; }

Terminal::Ready ConsoleTerminal::wait_input_or_fd(int timeout_ms, std::vector<Event>& out, int fd) {
  return wait(timeout_ms, out, fd);
}

Terminal::Ready ConsoleTerminal::wait(int timeout_ms, std::vector<Event>& out, int fd) {
  // A descriptor cannot be waited for beside the console: it is looked at
  // again after a short wait for keys (a port that can be watched reports
  // itself ready, its owner reads what there is).
  if (fd >= 0 && (timeout_ms < 0 || timeout_ms > 10)) timeout_ms = 10;
  const std::size_t before = out.size();
  const std::int64_t start = now_ms();
  std::vector<Event> got;
  for (;;) {
    if (g_break.exchange(false)) {
      Event e;
      e.kind = EV_BREAK;
      got.push_back(e);
    }
    if (!active_) return {};
    check_size();
    read_input(got);
    accept(got, out);
    if (out.size() > before) return {true, false};
    const std::int64_t now = now_ms();
    if (timeout_ms >= 0 && now - start >= timeout_ms) return {false, fd >= 0};
    int wait_ms = timeout_ms < 0 ? SIZE_CHECK_MS : static_cast<int>(timeout_ms - (now - start));
    wait_ms = std::min(wait_ms, SIZE_CHECK_MS);
    HANDLE handles[2] = {g_console.in, g_wake};
    WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(std::max(0, wait_ms)));
  }
}

std::unique_ptr<Terminal> open_screen_terminal() {
  std::string error;
  std::unique_ptr<Terminal> t = ConsoleTerminal::open(error);
  if (!t) std::fprintf(stderr, "tq58: %s\n", error.c_str());
  return t;
}

}  // namespace platform
