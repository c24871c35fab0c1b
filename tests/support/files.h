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

// A new directory under the system's temporary one, its name made by
// mkdtemp so that no other run (another test, another checkout testing at
// the same time) has it; removed with everything in it on destruction. The
// name has no dot of its own ("<prefix>-XXXXXX"), so that a path in it tells
// a name with a dot from one without.
class TempDir {
 public:
  explicit TempDir(const char* prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }
  // The path of a name inside it.
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  bool ok() const { return !dir_.empty(); }

 private:
  std::filesystem::path dir_;
};

// A TempDir made current; the old current directory comes back (before the
// new one goes) on destruction.
class TempCwd {
 public:
  explicit TempCwd(const char* prefix);
  ~TempCwd();
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string at(const std::string& name) const { return dir_.at(name); }
  bool ok() const { return dir_.ok(); }

 private:
  std::filesystem::path old_;
  TempDir dir_;
};

}  // namespace testfiles
