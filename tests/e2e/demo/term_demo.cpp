// A small program on the real terminal for the end-to-end tests of the
// platform layer: it draws code page 437 characters and all 256 attributes,
// and logs every event it receives in hex.
//
//   row 0        title
//   row 1        CP437 sample: C9 CD BB BA C8 BC B0 B1 B2 DB FA 01 02 FB 10 11
//   rows 2-5     attribute a as 'x' at row 2 + a / 64, column a % 64
//   rows 7-22    event log, "NNN KEY 3B00 S0", "NNN MOUSE -2 R10 C20", "NNN BREAK",
//                "NNN FD text"
//
// Keys: F2 shows the text cursor at (12, 34), F3 hides it, b beeps,
// Ctrl+F10 quits (status 0). With --exit, x calls exit(3); with --crash,
// x raises SIGSEGV. With --watch FIFO, every wait also watches the named
// pipe FIFO, and what is written to it is logged as "NNN FD text".
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/curses/tty.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/terminal.h"

using namespace platform;

namespace {

void put_text(Display& d, int row, int col, const char* s, std::uint8_t attr) {
  for (int i = 0; s[i]; ++i) d.put(row, col + i, static_cast<std::uint8_t>(s[i]), attr);
}

void draw_static(Display& d) {
  d.clear(0x07);
  put_text(d, 0, 0, "TQ58 terminal demo", 0x1F);
  const std::uint8_t sample[] = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xB0, 0xB1,
                                 0xB2, 0xDB, 0xFA, 0x01, 0x02, 0xFB, 0x10, 0x11};
  for (std::size_t i = 0; i < sizeof sample; ++i) d.put(1, static_cast<int>(i), sample[i], 0x07);
  for (int a = 0; a < 256; ++a) d.put(2 + a / 64, a % 64, 'x', static_cast<std::uint8_t>(a));
}

// The next line of the event log.
void log_line(Display& d, int n, const char* line) {
  int row = 7 + (n - 1) % 16;
  for (int c = 0; c < Display::COLS; ++c) d.put(row, c, ' ', 0x07);
  put_text(d, row, 0, line, 0x07);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (!stdin_is_terminal()) {
    std::fprintf(stderr, "term_demo: standard input is not a terminal\n");
    return 2;
  }
  std::unique_ptr<Terminal> t = open_ncurses_terminal();
  if (!t) return 1;
  set_terminal(t.get());
  Display& d = display();
  draw_static(d);
  // Read and write, so that the pipe never reads as hung up between writers.
  int watch = -1;
  if (std::strcmp(mode, "--watch") == 0 && argc > 2) watch = ::open(argv[2], O_RDWR | O_NONBLOCK | O_CLOEXEC);

  int n = 0;
  for (;;) {
    t->flush(d);
    std::vector<Event> evs;
    if (watch < 0) {
      t->wait_input(-1, evs);
    } else if (t->wait_input_or_fd(-1, evs, watch).fd) {
      char text[64];
      ssize_t got = read(watch, text, sizeof text - 1);
      text[got > 0 ? got : 0] = 0;
      char line[80];
      std::snprintf(line, sizeof line, "%03d FD %s", ++n % 1000, text);
      log_line(d, n, line);
    }
    for (const auto& e : evs) {
      ++n;
      char line[80];
      if (e.kind == EV_KEY)
        std::snprintf(line, sizeof line, "%03d KEY %04X S%X", n % 1000, e.code, e.shift);
      else if (e.kind == EV_MOUSE)
        std::snprintf(line, sizeof line, "%03d MOUSE %d R%d C%d", n % 1000, e.code, e.row, e.col);
      else if (e.kind == EV_BREAK)
        std::snprintf(line, sizeof line, "%03d BREAK", n % 1000);
      else
        std::snprintf(line, sizeof line, "%03d KIND %d", n % 1000, e.kind);
      log_line(d, n, line);

      if (e.kind != EV_KEY) continue;
      if (e.code == 0x6700) {  // Ctrl+F10
        t->flush(d);
        t->shutdown();
        set_terminal(nullptr);
        return 0;
      }
      if (e.code == 0x3C00) {
        d.set_cursor(12, 34);
        d.show_cursor(true);
      }
      if (e.code == 0x3D00) d.show_cursor(false);
      if ((e.code & 0xFF) == 'b') t->beep(1800, 100);
      if ((e.code & 0xFF) == 'x' && std::strcmp(mode, "--exit") == 0) std::exit(3);
      if ((e.code & 0xFF) == 'x' && std::strcmp(mode, "--crash") == 0) std::raise(SIGSEGV);
    }
  }
}
