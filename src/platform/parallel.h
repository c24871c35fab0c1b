// Work that goes on in several places at once: each radio of a fleet is
// read and programmed on a thread of its own, every one pacing its own bytes.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Runs work(0) to work(n - 1), each on a thread of its own, and returns when
// every one has ended. Each thread sleeps as precisely as the pauses between
// the bytes sent need (the system's default slack on each short sleep would
// add up over a transfer).
void run_each(std::size_t n, const std::function<void(std::size_t)>& work);

}  // namespace platform
