/*
 * Both destructors pass an error_code, so that a failed cleanup after a test is dropped instead of
 * thrown out of a destructor.
 */
#include "support/files.h"

#include <cstdlib>

namespace testfiles {

TempDir::~TempDir() {
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

TempCwd::TempCwd(const char* prefix) : old_(std::filesystem::current_path()), dir_(prefix) {
  if (dir_.ok()) std::filesystem::current_path(dir_.path());
}

TempCwd::~TempCwd() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}

}  // namespace testfiles
