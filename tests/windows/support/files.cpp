// The test directories of the Windows build: Windows has no mkdtemp, so a
// name is drawn until one can be made that no one had.
#include <random>

#include "support/files.h"

namespace testfiles {

TempDir::TempDir(const char* prefix) {
  std::random_device seed;
  std::mt19937 draw(seed());
  for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = std::string(prefix) + "-";
    for (int i = 0; i < 6; ++i) name += letters[draw() % (sizeof letters - 1)];
    const std::filesystem::path p = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    if (std::filesystem::create_directory(p, ec)) dir_ = std::filesystem::canonical(p);
  }
}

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
