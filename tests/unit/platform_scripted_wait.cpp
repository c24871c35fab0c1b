// The scripted terminal's wait on the keyboard and a line at once, as the
// transfer tests use it: what the script says comes, in its order.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/scripted.h"

TEST(ScriptedTerminal, LineReadyComesInScriptOrderWithKeysAndPauses) {
  ScriptedTerminal t;
  FakeClock clock;
  t.clock = &clock;
  t.key(key::F1);
  t.line_ready();
  t.pause(50);
  t.key(key::Esc);

  struct Step {
    int timeout_ms;
    bool input, fd;
    std::int64_t clock_after;
  };
  const Step steps[] = {
      {100, true, false, 0},   // F1
      {100, false, true, 0},   // the line
      {20, false, false, 20},  // part of the pause: the time runs out
      {-1, false, false, 50},  // the rest of it
      {-1, true, false, 50},   // Esc
  };
  std::vector<platform::Event> out;
  for (const auto& s : steps) {
    auto r = t.wait_input_or_fd(s.timeout_ms, out, 7);
    EXPECT_EQ(r.input, s.input) << clock.now_ms();
    EXPECT_EQ(r.fd, s.fd) << clock.now_ms();
    EXPECT_EQ(clock.now_ms(), s.clock_after);
  }
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].code, key::F1);
  EXPECT_EQ(out[1].code, key::Esc);
  EXPECT_EQ(t.watched, std::vector<int>(5, 7));
  EXPECT_TRUE(t.exhausted());
  // With nothing scripted the line is never ready: a poll finds nothing.
  EXPECT_FALSE(t.wait_input_or_fd(0, out, 7).fd);
}
