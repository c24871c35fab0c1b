// The environment the end-to-end tests run tq58 in.
#pragma once

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

// Home and configuration inside the test's directory, so that no settings
// file of the machine's user takes part; optionally another terminal type.
inline std::vector<std::string> clean_env(const TempDir& dir, const std::string& term = "") {
  std::vector<std::string> env{"HOME=" + dir.path(), "XDG_CONFIG_HOME=" + dir.path() + "/config"};
  if (!term.empty()) env.push_back("TERM=" + term);
  return env;
}

}  // namespace e2e
