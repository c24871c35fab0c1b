// The environment the end-to-end tests run tq58 in.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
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

// A whole file, as bytes or as text; empty when it cannot be read.
inline std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes of a default data file the build wrote (DEFAULTV.K52,
// defaultu.k52), for a test to change into a data file of its own.
inline std::vector<unsigned char> default_data_file(const std::string& name) {
  return read_bytes(std::string(TQ58_BINARY_DIR) + "/share/tq58/" + name);
}

// A copy of the built tq58 laid out as an install is (bin/tq58, its data in
// share/tq58 beside bin/), in the directory's "install", readable by every
// user: for a run as another user, who may not reach the build tree (a
// checkout under a private home or a 0700 temporary directory). The path of
// the copied program, "" when the copy failed.
inline std::string copy_of_tq58(const TempDir& dir) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(dir.path()) / "install";
  std::error_code ec;
  fs::create_directories(root / "bin", ec);
  if (!ec) fs::create_directories(root / "share", ec);
  if (!ec) fs::copy_file(TQ58_BINARY, root / "bin/tq58", ec);
  if (!ec) fs::copy(fs::path(TQ58_BINARY_DIR) / "share/tq58", root / "share/tq58", fs::copy_options::recursive, ec);
  if (ec) return "";
  const fs::perms open_dir = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  const fs::perms open_file =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(root, open_dir, ec);
  for (const auto& e : fs::recursive_directory_iterator(root, ec))
    fs::permissions(e.path(), e.is_directory() ? open_dir : open_file, ec);
  fs::permissions(root / "bin/tq58", open_dir, ec);
  return ec ? "" : (root / "bin/tq58").string();
}

// Writes the bytes as the named file of the directory; its path.
inline std::string write_data_file(const TempDir& dir, const std::string& name,
                                   const std::vector<unsigned char>& bytes) {
  std::string path = dir.file(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Ctrl+F1 after edits: the quit question, answered yes. "" when the program
// then ended with status 0 and put the terminal back, else what went wrong.
inline std::string quit_without_saving(Pty& p) {
  p.send(keys::CtrlF1);
  if (!p.wait_for_text("Quit without saving?")) return "no quit question:\n" + p.dump();
  p.send("y");
  const int status = p.exit_status();
  if (status != 0) return "exit status " + std::to_string(status);
  return p.restore_problems();
}

}  // namespace e2e
