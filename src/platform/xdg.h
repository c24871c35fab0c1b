// The user's own directories of the program, as the XDG base directories
// place them: settings, data the program keeps, and a cache it can rebuild.
#pragma once

#include <string>

namespace platform {

enum class UserDir {
  CONFIG,  // $XDG_CONFIG_HOME, default ~/.config
  DATA,    // $XDG_DATA_HOME, default ~/.local/share
  CACHE,   // $XDG_CACHE_HOME, default ~/.cache
};

// The program's directory of that kind: "<base>/tq58", the base taken from
// its variable when that holds an absolute path, else its default under
// $HOME. A relative value (of the variable or of HOME) is not valid and is
// ignored; "" when neither tells where it is. Nothing is created.
std::string user_dir(UserDir kind);

}  // namespace platform
