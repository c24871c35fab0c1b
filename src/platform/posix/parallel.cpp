/*
 * Runs the work on one thread per index and joins them all, so the captured reference outlives its
 * users.
 */
#include "platform/parallel.h"

#include <thread>
#include <vector>

namespace platform {

void run_each(std::size_t n, const std::function<void(std::size_t)>& work) {
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (std::size_t i = 0; i < n; ++i) threads.emplace_back([&work, i] { work(i); });
  for (std::thread& t : threads) t.join();
}

}  // namespace platform
