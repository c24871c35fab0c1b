// Screen tests: a scripted terminal that feeds events to the event queue and
// a fake clock that moves only when the program waits or sleeps.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/terminal.h"

class FakeClock : public platform::Clock {
 public:
  std::int64_t now_ms() override { return now_; }
  void sleep_ms(int ms) override {
    if (ms > 0) now_ += ms;
  }
  void time_of_day(int& h, int& m, int& s) override {
    std::int64_t t = base_s_ + now_ / 1000;
    h = int(t / 3600 % 24);
    m = int(t / 60 % 60);
    s = int(t % 60);
  }
  void advance(std::int64_t ms) { now_ += ms; }
  std::int64_t now_ = 0;
  std::int64_t base_s_ = 12 * 3600;
};

class ScriptedTerminal : public platform::Terminal {
 public:
  void flush(const platform::Display&) override { ++flushes; }
  // Hands out the next scripted event. A scripted pause lets the clock run
  // out to the caller's timeout. When the script is exhausted the test has
  // a fault (the program waits for input nobody will give): it fails and
  // the run is ended. A poll (timeout 0) on an empty script finds nothing.
  bool wait_input(int timeout_ms, std::vector<platform::Event>& out) override;
  // As wait_input; a line_ready() at the head of the script is handed out as
  // the watched descriptor being ready. Without one the descriptor never is.
  Ready wait_input_or_fd(int timeout_ms, std::vector<platform::Event>& out, int fd) override;
  void beep(int freq_hz, int ms) override { beeps.push_back({freq_hz, ms}); }
  void shutdown() override { shut = true; }

  // Script builders.
  void key(int code);
  void keys(std::initializer_list<int> codes);
  void text(const std::string& s);  // printable characters with PC scan codes
  void mouse(int code, int row, int col);
  void ctrl_break();
  void pause(int ms);  // nothing arrives for ms milliseconds
  void line_ready();   // the descriptor a wait watches has bytes to read
  bool exhausted() const { return script.empty(); }

  struct Item {
    bool is_pause;
    int ms;
    platform::Event ev;
  };
  static constexpr int LINE_READY = 0x200;  // an item's ev.kind; not an event of the queue
  std::deque<Item> script;
  std::vector<std::pair<int, int>> beeps;
  std::vector<int> timeouts;  // the timeout of every wait_input call
  std::vector<int> watched;   // the descriptor of every wait_input_or_fd call
  int flushes = 0;
  bool shut = false;
  FakeClock* clock = nullptr;
};

// PC key code of a printable character (scan code x 256 + character).
int pc_key(char c);

// Single events, for code that takes them one at a time.
platform::Event mouse_event(int code, int row, int col);
platform::Event key_event(int code);

// What the help hook was asked for.
struct HelpRecorder {
  int last_topic = 0;  // the topic of the last request (0: none yet)
  int requests = 0;
};
extern HelpRecorder help;

// Base fixture: a clean display, a scripted terminal and a fake clock
// installed, all program state back to its values at load (the event queue
// emptied) and the help hook recording.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { start_case(); }
  void TearDown() override;
  // All of the above, as a test starts: a test that runs a table of cases
  // calls it before each case. A fixture that adds to the start overrides
  // it and calls its base's first.
  virtual void start_case();
  platform::Display& d() { return platform::display(); }
  std::string text(int row, int col, int len) { return d().text(row, col, len); }
  unsigned attr(int row, int col) { return d().attr(row, col); }
  ScriptedTerminal term;
  FakeClock fclock;
};
