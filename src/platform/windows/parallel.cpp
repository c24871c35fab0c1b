#include "platform/parallel.h"

// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <timeapi.h>

#include <thread>
#include <vector>

namespace platform {

void run_each(std::size_t n, const std::function<void(std::size_t)>& work) {
  // The system's timer ticks every millisecond while the transfers run: at
  // its default of about 16 ms the pauses between bytes would be far too long.
  timeBeginPeriod(1);
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (std::size_t i = 0; i < n; ++i) threads.emplace_back([&work, i] { work(i); });
  for (std::thread& t : threads) t.join();
  timeEndPeriod(1);
}

}  // namespace platform
