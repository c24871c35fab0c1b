// The test directory's name made by mkdtemp (Windows has its own way:
// tests/windows/support/temp_dir.cpp).
#include <cstdlib>

#include "support/files.h"

namespace testfiles {

TempDir::TempDir(const char* prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(tmpl.data())) dir_ = std::filesystem::canonical(tmpl);
}

}  // namespace testfiles
