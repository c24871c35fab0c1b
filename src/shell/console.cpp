// The parts of start-up that run on the plain console, before the main
// screen exists: the usage notice and the password prompt.
#include <string>
#include <vector>

#include "platform/keys.h"
#include "shell/cmdline.h"
#include "shell/password.h"
#include "state/settings.h"
#include "ui/toolkit/zevent.h"
#include "shell/screen.h"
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

void show_settings_problems(const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  // At most a screenful, each line cut to fit the box.
  constexpr int MAX_LINES = 14;
  constexpr std::size_t MAX_WIDTH = 70;
  std::string text = "Settings ignored:\n\n";
  int shown = 0;
  for (const std::string& p : problems) {
    if (shown == MAX_LINES) {
      text += "... and " + std::to_string(problems.size() - MAX_LINES) + " more\n";
      break;
    }
    text += p.substr(0, MAX_WIDTH) + "\n";
    ++shown;
  }
  text += "\n   Press any key";
  zNotice notice(3, 3, warning_atr, text.c_str(), 0);
  notice.wait();
}
