// The pauses between the bytes sent: never shorter than asked, in the
// thread that first pauses (which chooses how it waits) as in any after,
// and over a wait of several steps.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "os.h"
#include "platform/clock.h"

namespace {

using steady = std::chrono::steady_clock;
using std::chrono::microseconds;

// Sleeps each of the pauses given, in turn, and says which ended early.
std::vector<long long> early_ones(const std::vector<long long>& pauses_us) {
  std::vector<long long> early;
  for (long long us : pauses_us) {
    const auto until = steady::now() + microseconds(us);
    platform::sleep_until(until);
    if (steady::now() < until) early.push_back(us);
  }
  return early;
}

const std::vector<long long> PAUSES = {0, 1, 20, 50, 100, 300, 700, 999, 1000, 1001, 1500, 2000, 2500, 5000, 12000};

TEST(WindowsSleep, NeverEndsBeforeTheTime) {
  for (int round = 0; round < 20; ++round) EXPECT_EQ(early_ones(PAUSES), std::vector<long long>{});
}

TEST(WindowsSleep, TheFirstPauseOfAThreadIsNotShorterEither) {
  // A new thread chooses its way of waiting in its first pause.
  for (long long us : {100LL, 1000LL, 2000LL}) {
    std::vector<long long> early;
    std::thread([&] { early = early_ones({us, us, us}); }).join();
    EXPECT_EQ(early, std::vector<long long>{}) << us << " us";
  }
}

TEST(WindowsSleep, ThreadsPausingAtOnceEachGetTheirTime) {
  std::vector<std::vector<long long>> early(4);
  std::vector<std::thread> threads;
  for (auto& e : early)
    threads.emplace_back([&e] {
      for (int round = 0; round < 5; ++round)
        for (long long us : early_ones(PAUSES)) e.push_back(us);
    });
  for (auto& t : threads) t.join();
  for (const auto& e : early) EXPECT_EQ(e, std::vector<long long>{});
}

TEST(WindowsSleep, ATimePastReturnsAtOnce) {
  const auto t0 = steady::now();
  for (int i = 0; i < 1000; ++i) platform::sleep_until(t0 - microseconds(10));
  // A thousand returns without a wait: far less than a second even on a
  // machine that is busy, where each one waiting a tick would take that.
  EXPECT_LT(steady::now() - t0, std::chrono::seconds(1));
}

TEST(WindowsSleep, TheClocksSleepsLastAtLeastTheTimeAsked) {
  platform::Clock& clock = platform::clock();
  for (int us : {1, 150, 2000, 3300}) {
    for (int i = 0; i < 10; ++i) {
      const auto t0 = steady::now();
      clock.sleep_us(us);
      EXPECT_GE(steady::now() - t0, microseconds(us)) << us << " us";
    }
  }
  const auto t0 = steady::now();
  clock.sleep_ms(3);
  EXPECT_GE(steady::now() - t0, std::chrono::milliseconds(3));
}

}  // namespace
