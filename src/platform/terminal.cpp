#include "platform/terminal.h"

#include "os.h"
#include "platform/clock.h"

namespace platform {
namespace {

// Until a real or scripted terminal is installed: draws nowhere, reads
// nothing.
class NullTerminal : public Terminal {
 public:
  void flush(const Display&) override {}
  bool wait_input(int timeout_ms, std::vector<Event>&) override {
    if (timeout_ms > 0) clock().sleep_ms(timeout_ms);
    return false;
  }
  Ready wait_input_or_fd(int timeout_ms, std::vector<Event>& out, int fd) override {
    if (fd < 0) return {wait_input(timeout_ms, out), false};
    // No keyboard: only the descriptor.
    return {false, wait_fd_readable(fd, timeout_ms)};
  }
  void beep(int, int) override {}
  void shutdown() override {}
};

NullTerminal null_terminal;
Terminal* current = nullptr;

}  // namespace

Terminal& terminal() { return current ? *current : null_terminal; }
void set_terminal(Terminal* t) { current = t; }
bool has_terminal() { return current != nullptr; }

}  // namespace platform
