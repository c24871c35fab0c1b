// The test directory's name on Windows, which has no mkdtemp: drawn until
// one can be made that no one had.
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

}  // namespace testfiles
