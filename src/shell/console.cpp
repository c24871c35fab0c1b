// The parts of start-up that run on the plain console, before the main
// screen exists: the usage notice and the password prompt.
#include <string>

#include "platform/keys.h"
#include "shell/cmdline.h"
#include "shell/password.h"
#include "shell/settings.h"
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
