/*
 * Builds a user's directory from the environment: the XDG variable first, then HOME, and an empty
 * string when neither holds an absolute path.
 */
#include "platform/xdg.h"

#include <cstdlib>

namespace platform {

namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::string user_dir(UserDir kind) {
  struct Place {
    const char* variable;
    const char* under_home;
  };
  // Indexed by the value of UserDir, so the rows must keep its order.
  static constexpr Place places[] = {
      {"XDG_CONFIG_HOME", "/.config"},
      {"XDG_DATA_HOME", "/.local/share"},
      {"XDG_CACHE_HOME", "/.cache"},
  };
  const Place& p = places[static_cast<int>(kind)];
  if (const char* base = std::getenv(p.variable); absolute(base)) return std::string(base) + "/tq58";
  if (const char* home = std::getenv("HOME"); absolute(home)) return std::string(home) + p.under_home + "/tq58";
  return {};
}

}  // namespace platform
