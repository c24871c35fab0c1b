#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "os.h"

namespace platform {
namespace {

class SteadyClock : public Clock {
 public:
  std::int64_t now_ms() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
  }
  void sleep_ms(int ms) override { sleep_us(std::int64_t{ms} * 1000); }
  std::int64_t now_us() override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now() - start_).count();
  }
  // At least the time asked for: a system whose sleeps are counted in its
  // timer's ticks (Windows) may wake a little early, and a pause between
  // the bytes sent must never be shorter than the radio needs.
  void sleep_us(std::int64_t us) override {
    if (us > 0) sleep_until(std::chrono::steady_clock::now() + std::chrono::microseconds(us));
  }
  void time_of_day(int& hour, int& minute, int& second) override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    local_tm(t, tm);
    hour = tm.tm_hour;
    minute = tm.tm_min;
    second = tm.tm_sec;
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

SteadyClock steady;
Clock* current = &steady;

}  // namespace

Clock& clock() { return *current; }
// The pointer is borrowed, so an installed clock must outlive its use; null brings the steady one
// back.
void set_clock(Clock* c) { current = c ? c : &steady; }

}  // namespace platform
