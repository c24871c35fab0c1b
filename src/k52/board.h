// The board of ports: while radios are transferred at once, one line per
// port on a terminal (its state and bar, redrawn in place), plain lines
// otherwise (and on a terminal with too few rows for a line per port), one
// when a port's state changes. Any thread may show on it.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace k52 {

class Board {
 public:
  Board();

  // A new block of lines, one for each of these ports (as the command line
  // gave them).
  void begin(const std::vector<std::string>& ports);
  // The state of port i, and how far its transfer got (-1: no bar).
  void show(std::size_t i, const std::string& state, int percent = -1);

 private:
  static constexpr std::size_t NAME_WIDTH = 32;
  std::mutex m_;
  bool terminal_;        // standard error is one
  bool redraw_ = false;  // and the block of lines fits on it
  int columns_;
  std::vector<std::string> names_, lines_;
};

}  // namespace k52
