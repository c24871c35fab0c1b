// Runs the built k52 in a temporary directory of its own, without a
// controlling terminal (so a password comes from standard input), and gives
// its status and both outputs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/files.h"

namespace k52test {

struct Result {
  int status = -1;
  std::string out, err;
  long max_rss_kb = 0;  // the most memory k52 held at once
};

class Workdir {
 public:
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // k52 with these arguments in the directory; `input` on its standard input.
  Result k52(const std::vector<std::string>& args, const std::string& input = "") const;
  // The same in two steps: started, and later waited for.
  int start(const std::vector<std::string>& args, const std::string& input = "") const;
  Result finish(int pid) const;
  // A run started with start() has ended (finish() then gives its status).
  bool ended(int pid) const;

  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // More environment for every run ("TQ58_BYTE_PAUSE_MS=0").
  std::vector<std::string> env;
  // A copy of a default data file the build wrote.
  void copy_default(const std::string& name, const std::string& as) const;

 private:
  testfiles::TempDir tmp_{"k52test"};
  mutable std::map<int, std::pair<int, long>> ended_;  // runs reaped by ended(): wait status, memory
  std::string dir_ = tmp_.path().string();
};

// Data file bytes edited in place: an offset and its new value.
void poke(const Workdir& w, const std::string& name, int offset, unsigned char value);

}  // namespace k52test
