/*
 * Plays a test's script to the program in place of a keyboard. The builders append items to one
 * queue and both waits take them from its front, so the program meets them in the order written.
 * The waits log their timeouts and move the fake clock through pauses; ScreenTest installs
 * terminal and clock.
 */
#include "support/scripted.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "objects/rules.h"
#include "platform/keymap.h"
#include "shell/reset.h"
#include "state/globals.h"
#include "ui/help_request.h"
#include "ui/toolkit/zevent.h"

bool ScriptedTerminal::wait_input(int timeout_ms, std::vector<platform::Event>& out) {
  timeouts.push_back(timeout_ms);
  if (script.empty() && timeout_ms == 0) return false;  // a poll finds nothing
  if (script.empty()) {
    ADD_FAILURE() << "the program waits for input after the end of the script";
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "script exhausted in %s.%s: ending the test run\n", t ? t->test_suite_name() : "?",
                 t ? t->name() : "?");
    std::fflush(stderr);
    // ADD_FAILURE only records the failure, and a program looping on input could go on forever.
    // _Exit need not flush stdio, hence the fflush before it.
    std::_Exit(3);
  }
  Item it = script.front();
  if (!it.is_pause && it.ev.kind == LINE_READY) {
    ADD_FAILURE() << "the script has the line ready, but the program waits on the keyboard alone";
    script.pop_front();
    return false;
  }
  if (it.is_pause) {
    // A pause of 250 ms under a timeout of 100 takes three calls, of 100, 100 and 50 ms, each
    // reporting no input. A negative timeout uses up the whole pause at once; a poll with 0 leaves
    // it as it is.
    int step = it.ms;
    if (timeout_ms >= 0 && timeout_ms < step) step = timeout_ms;
    if (clock) clock->advance(step);
    script.front().ms -= step;
    if (script.front().ms <= 0) script.pop_front();
    return false;
  }
  script.pop_front();
  out.push_back(it.ev);
  return true;
}

platform::Terminal::Ready ScriptedTerminal::wait_input_or_fd(int timeout_ms, std::vector<platform::Event>& out,
                                                             int fd) {
  watched.push_back(fd);
  // The timeout is logged here because this path skips wait_input, which logs its own. With a
  // negative fd the item falls through to wait_input, which drops it and fails the test.
  if (fd >= 0 && !script.empty() && !script.front().is_pause && script.front().ev.kind == LINE_READY) {
    timeouts.push_back(timeout_ms);
    script.pop_front();
    return {false, true};
  }
  return {wait_input(timeout_ms, out), false};
}

void ScriptedTerminal::key(int code) { script.push_back({false, 0, key_event(code)}); }

void ScriptedTerminal::keys(std::initializer_list<int> codes) {
  for (int c : codes) key(c);
}

void ScriptedTerminal::text(const std::string& s) {
  for (char c : s) key(pc_key(c));
}

platform::Event mouse_event(int code, int row, int col) {
  platform::Event e;
  e.kind = platform::EV_MOUSE;
  e.code = code;
  e.row = row;
  e.col = col;
  return e;
}

platform::Event key_event(int code) {
  platform::Event e;
  e.kind = platform::EV_KEY;
  e.code = code;
  return e;
}

void ScriptedTerminal::mouse(int code, int row, int col) { script.push_back({false, 0, mouse_event(code, row, col)}); }

void ScriptedTerminal::ctrl_break() {
  platform::Event e;
  e.kind = platform::EV_BREAK;
  script.push_back({false, 0, e});
}

void ScriptedTerminal::pause(int ms) { script.push_back({true, ms, {}}); }

void ScriptedTerminal::line_ready() {
  platform::Event e;
  e.kind = LINE_READY;
  script.push_back({false, 0, e});
}

HelpRecorder help;

int pc_key(char c) {
  int code = platform::pc_char_code(static_cast<unsigned char>(c));
  return code ? code : static_cast<unsigned char>(c);
}

// The script, the terminal's logs and the clock's time are not reset here: they carry over between
// cases of one test.
void ScreenTest::start_case() {
  platform::display().clear(0x07);
  platform::display().show_cursor(false);
  term.clock = &fclock;
  platform::set_terminal(&term);
  platform::set_clock(&fclock);
  reset_program_state();
  help = HelpRecorder();
  set_help_viewer([](int topic) {
    help.last_topic = topic;
    ++help.requests;
  });
}

void ScreenTest::TearDown() {
  zEQ.reset();
  set_help_viewer(nullptr);
  // The fixture's term and fclock die with the test, so the platform must not keep pointers to
  // them.
  platform::set_terminal(nullptr);
  platform::set_clock(nullptr);
}
