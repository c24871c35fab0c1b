// The printer the tests read back.
#include <algorithm>
#include <cerrno>

#include "platform/printer.h"

namespace platform {

namespace {

PrintStatus status(PrintError e, int cause) { return {e, cause}; }

}  // namespace

// ---- the fake ----

PrintStatus FakePrinter::open(const std::string& dest) {
  close();
  ++opens;
  destination = dest;
  PrintStatus st = next_open;
  next_open = {};
  open_ = st.ok();
  return st;
}

PrintStatus FakePrinter::write(const char* data, std::size_t size) {
  if (!open_) return status(PrintError::WRITE_FAULT, EBADF);
  if (!write_failure.ok()) {
    // With a budget of 4, a write of 6 bytes keeps 4 and fails; one of exactly 4 succeeds, and the
    // next that is not empty fails.
    std::size_t n = std::min(size, write_budget);
    output.append(data, n);
    write_budget -= n;
    if (n < size) return write_failure;
    return {};
  }
  output.append(data, size);
  return {};
}

PrintStatus FakePrinter::close() {
  // Closing a closed printer succeeds and is not counted, so a first open() leaves closes at 0.
  if (!open_) return {};
  open_ = false;
  ++closes;
  return close_result;
}

}  // namespace platform
