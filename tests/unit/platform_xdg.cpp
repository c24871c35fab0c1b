// The program's directories under the user's XDG base directories: the
// variable when it is an absolute path, else the default under $HOME, the
// same rule for settings, data and cache.
#include <gtest/gtest.h>

#include <string>

#include "platform/xdg.h"
#include "support/env.h"

namespace {

using platform::UserDir;
using testenv::ScopedEnv;

TEST(UserDirs, TheVariableWhenAbsoluteElseTheDefaultUnderHome) {
  struct Kind {
    UserDir kind;
    const char* variable;
    const char* under_home;
  };
  const Kind kinds[] = {{UserDir::CONFIG, "XDG_CONFIG_HOME", "/home/dealer/.config/tq58"},
                        {UserDir::DATA, "XDG_DATA_HOME", "/home/dealer/.local/share/tq58"},
                        {UserDir::CACHE, "XDG_CACHE_HOME", "/home/dealer/.cache/tq58"}};
  struct Case {
    const char* value;  // of the kind's variable; nullptr: unset
    const char* home;   // nullptr: unset
    const char* want;   // nullptr: the default under HOME
  };
  const Case cases[] = {
      {"/srv/dealer", "/home/dealer", "/srv/dealer/tq58"},
      {"relative/dir", "/home/dealer", nullptr},  // a relative value is not valid
      {"", "/home/dealer", nullptr},
      {nullptr, "/home/dealer", nullptr},
      {"/srv/dealer", nullptr, "/srv/dealer/tq58"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {nullptr, "home/dealer", ""},  // nor is a relative HOME
  };
  for (const Kind& k : kinds) {
    for (const Case& c : cases) {
      ScopedEnv variable(k.variable, c.value);
      ScopedEnv home("HOME", c.home);
      EXPECT_EQ(platform::user_dir(k.kind), c.want ? c.want : k.under_home)
          << k.variable << "=" << (c.value ? c.value : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
  }
}

}  // namespace
