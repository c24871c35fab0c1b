// Opening and closing the program's pages from the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include "harness.h"

namespace e2e {

// A command of a pull-down: Alt+letter opens the menu (until `menu_shows`
// is on the screen), the item's hot key chooses it (until `shows` is).
inline void open_command(Pty& p, char menu, const char* menu_shows, const char* hot, const char* shows) {
  p.send(alt(menu));
  ASSERT_TRUE(p.wait_for_text(menu_shows)) << p.dump();
  p.send(hot);
  ASSERT_TRUE(p.wait_for_text(shows)) << p.dump();
  p.wait_quiet();
}

// Esc, until `shows` has gone from the screen.
inline void close_page(Pty& p, const char* shows) {
  p.send_esc();
  ASSERT_TRUE(p.wait_until([&] { return !p.contains(shows); })) << p.dump();
}

}  // namespace e2e
