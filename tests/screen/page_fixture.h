// Parameter pages on the cell buffer: objects and globals fresh for every
// test (the base fixture resets them), the colour palette applied. The
// pages are modal, so the script carries snapshot marks: when the page asks
// for the event after a mark, the screen is copied for the test to read.
#pragma once

#include <string>
#include <vector>

#include "image/image.h"
#include "objects/objects.h"
#include "platform/keys.h"
#include "shell/screen.h"
#include "state/globals.h"
#include "support/scripted.h"

class SnapTerminal : public ScriptedTerminal {
 public:
  static constexpr int SNAP = 0x100;  // not an event kind of the queue
  void snap() {
    platform::Event e;
    e.kind = SNAP;
    script.push_back({false, 0, e});
  }
  bool wait_input(int timeout_ms, std::vector<platform::Event>& out) override {
    while (!script.empty() && !script.front().is_pause && script.front().ev.kind == SNAP) {
      shots.push_back(platform::display());
      script.pop_front();
    }
    return ScriptedTerminal::wait_input(timeout_ms, out);
  }
  std::vector<platform::Display> shots;
};

class PageTest : public ScreenTest {
 protected:
  void start_case() override {
    ScreenTest::start_case();
    st.shots.clear();
    st.script.clear();
    st.clock = &fclock;
    platform::set_terminal(&st);
    apply_palette(0);
  }
  void key(int code) { st.key(code); }
  void keys(const std::string& s) { st.text(s); }
  // A number typed into an in-place editor, then Enter.
  void type(const std::string& s) {
    st.text(s);
    st.key(key::Enter);
  }
  void down(int n) {
    for (int i = 0; i < n; ++i) st.key(key::Down);
  }
  // Opens a line's in-place editor by its hot letter, replaces the text
  // with typed and ends with Enter; a snapshot, then Esc leaves the page.
  void edit_line(char hot, const std::string& typed) {
    st.key(pc_key(hot));
    st.key(key::CtrlEnd);
    type(typed);
    snap();
    esc();
  }
  void snap() { st.snap(); }
  void esc() { st.key(key::Esc); }
  // The screen as it was at snapshot i.
  std::string shot(std::size_t i, int row, int col, int len) {
    return i < st.shots.size() ? st.shots[i].text(row, col, len) : "<no snapshot>";
  }
  unsigned shot_attr(std::size_t i, int row, int col) {
    return i < st.shots.size() ? st.shots[i].attr(row, col) : 0xFFFF;
  }
  SnapTerminal st;
};
