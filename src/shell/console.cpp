// The parts of start-up that run on the plain console, before the main
// screen exists: the usage notice and the password prompt.
#include <string>
#include <vector>

#include "platform/keys.h"
#include "shell/cmdline.h"
#include "shell/screen.h"
#include "state/password.h"
#include "state/settings.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zwindows.h"

void show_usage(int n) {
  platform::display().clear(0x07);
  scr::move(0, 0);
  zNotice notice(3, 3, warning_atr, usage_notice_text(n), 0);
  notice.wait();
}

int get_password() {
  scr::setattr(0x07);
  scr::puts("Enter password ");
  scr::cursor_on();
  std::string keys;
  zEvent ev;
  for (;;) {
    if (!zEQ.get(ev, platform::EV_KEY, true)) continue;
    if (ev.kind != platform::EV_KEY) continue;
    if (ev.code == key::Enter) break;
    scr::putch(0xFA);
    keys.push_back(password_char(ev.code));
  }
  scr::cursor_off();
  return password_matches(keys, settings().password_sha256) ? 0 : -1;
}

void show_settings_problems(const SettingsProblems& problems) {
  if (problems.empty()) return;
  // As many as fit on the screen below the box's top at row 3; a long one
  // goes on over a second line, indented, and is cut after that.
  constexpr int MAX_LINES = static_cast<int>(SettingsProblems::KEPT);
  constexpr std::size_t WIDTH = 70;
  std::string text = "Settings ignored:\n\n";
  int lines = 0;
  std::size_t shown = 0;
  for (const std::string& p : problems) {
    // A long one is broken at the last blank that fits (if not too early).
    std::size_t first = p.size();
    if (first > WIDTH) {
      const std::size_t blank = p.rfind(' ', WIDTH);
      first = blank != std::string::npos && blank >= WIDTH / 2 ? blank : WIDTH;
    }
    const std::string rest = first < p.size() ? p.substr(first + (p[first] == ' ' ? 1 : 0)) : "";
    const int needs = rest.empty() ? 1 : 2;
    if (lines + needs > MAX_LINES) break;
    text += p.substr(0, first) + "\n";
    if (!rest.empty()) text += "    " + rest.substr(0, WIDTH - 4) + "\n";
    lines += needs;
    ++shown;
  }
  if (shown < problems.total()) text += "... and " + std::to_string(problems.total() - shown) + " more\n";
  text += "\n   Press any key";
  zNotice notice(3, 3, warning_atr, text.c_str(), 0);
  notice.wait();
}
