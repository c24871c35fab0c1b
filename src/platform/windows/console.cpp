// k52's console: whether its outputs are consoles, a password typed
// without echo, and Ctrl+C, Ctrl+Break and the console window closed as
// requests to stop.

// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <io.h>

#include <atomic>
#include <cstdio>

#include "os.h"
#include "platform/console.h"
#include "platform/serial.h"

namespace platform {

namespace {

std::atomic<bool> stop_asked{false};

// How long a closed console window leaves the program to wind down (Windows
// ends it after some five seconds whatever it does).
constexpr DWORD CLOSE_GRACE_MS = 4000;

BOOL WINAPI on_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // A second Ctrl+C after the first ends the program as usual.
      if (stop_asked.exchange(true)) return FALSE;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The window is going: the transfer is stopped and accounted for
      // while the system waits; returning lets it end the program.
      stop_asked = true;
      Sleep(CLOSE_GRACE_MS);
      return FALSE;
    default:
      return FALSE;
  }
}

// A console, not just any character device: _isatty() says yes to NUL and
// to a COM port as well.
bool is_console(FILE* f) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f))), &mode) != 0;
}

}  // namespace

bool stdin_is_terminal() { return is_console(stdin); }
bool stderr_is_terminal() { return is_console(stderr); }
bool stderr_moves_cursor() { return stderr_is_terminal(); }
bool stdout_is_terminal() { return is_console(stdout); }

namespace {

// The console window standard error shows; false when it is no console.
bool stderr_window(SMALL_RECT& window) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return false;
  window = info.srWindow;
  return true;
}

}  // namespace

int stderr_columns() {
  SMALL_RECT w{};
  const int width = stderr_window(w) ? w.Right - w.Left + 1 : 0;
  return width > 0 ? width : 80;
}

int stderr_rows() {
  SMALL_RECT w{};
  const int height = stderr_window(w) ? w.Bottom - w.Top + 1 : 0;
  return height > 0 ? height : 24;
}

Hidden read_hidden_line(const char* prompt, std::string& line) {
  line.clear();
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return Hidden::NO_TERMINAL;
  DWORD old = 0;
  if (!GetConsoleMode(in, &old)) {
    CloseHandle(in);
    return Hidden::NO_TERMINAL;
  }
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  // No echo, and Ctrl+C read as a key: keys one by one, the line editing ours.
  SetConsoleMode(in, old & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT));
  DWORD n = 0;
  const std::wstring shown = wide(prompt);
  if (out != INVALID_HANDLE_VALUE) WriteConsoleW(out, shown.data(), static_cast<DWORD>(shown.size()), &n, nullptr);
  Hidden result = Hidden::LINE;
  std::wstring typed;
  for (;;) {
    wchar_t c = 0;
    if (!ReadConsoleW(in, &c, 1, &n, nullptr) || n != 1) break;
    if (c == L'\n' || c == L'\r') break;
    if (c == 0x03) {
      result = Hidden::CANCELLED;
      typed.clear();
      break;
    }
    if (c == 0x7F || c == 0x08) {
      if (!typed.empty()) typed.pop_back();
    } else if (c == 0x15) {  // Ctrl+U
      typed.clear();
    } else {
      typed += c;
    }
  }
  SetConsoleMode(in, old);
  if (out != INVALID_HANDLE_VALUE) {
    WriteConsoleW(out, L"\r\n", 2, &n, nullptr);
    CloseHandle(out);
  }
  CloseHandle(in);
  line = narrow(typed);
  return result;
}

// A closed console window is always a request to stop here: the system
// ends the program soon after whatever it does.
void catch_interrupt(bool) { SetConsoleCtrlHandler(on_control, TRUE); }

bool interrupted() { return stop_asked; }

// A port of this system cannot be watched (it waits in its own receive()):
// the wait is a short pause that a caught Ctrl+C ends.
void wait_readable(const SerialPort&, int ms) {
  for (int waited = 0; waited < ms && !stop_asked; waited += 10) Sleep(ms - waited < 10 ? ms - waited : 10);
}

bool wait_fd_readable(int, int ms) {
  if (ms > 0) Sleep(static_cast<DWORD>(ms));
  return false;
}

}  // namespace platform
