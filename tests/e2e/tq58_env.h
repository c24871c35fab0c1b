// The environment the end-to-end tests run tq58 in.
#pragma once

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
