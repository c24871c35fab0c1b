#include "support/files.h"

#include <cstdlib>

namespace testfiles {

TempCwd::TempCwd(const char* prefix) : old_(std::filesystem::current_path()) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) return;
  dir_ = std::filesystem::canonical(tmpl);
  std::filesystem::current_path(dir_);
}

TempCwd::~TempCwd() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace testfiles
