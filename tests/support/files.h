// Test helpers for files: whole files as bytes, and a fresh directory that
// is the current one for the length of a test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testfiles {

using Bytes = std::vector<unsigned char>;

inline Bytes read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void put(const std::string& path, const Bytes& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A new directory under the system's temporary one, made current; the old
// current directory comes back and the new one goes on destruction.
class TempCwd {
 public:
  explicit TempCwd(const char* prefix);
  ~TempCwd();
  const std::filesystem::path& path() const { return dir_; }
  bool ok() const { return !dir_.empty(); }

 private:
  std::filesystem::path old_, dir_;
};

}  // namespace testfiles
