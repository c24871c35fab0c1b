#include "k52/board.h"

#include <algorithm>
#include <cstdio>

#include "files/names.h"
#include "k52/link.h"
#include "platform/console.h"
#include "platform/shown_text.h"

namespace k52 {

Board::Board() : terminal_(platform::stderr_moves_cursor()), columns_(platform::stderr_columns()) {}

void Board::begin(const std::vector<std::string>& ports) {
  std::lock_guard<std::mutex> hold(m_);
  names_.clear();
  lines_.clear();
  // The lines and the one under them: a cursor moved up past the top row
  // stays there, and would draw every line above onto it.
  redraw_ = terminal_ && ports.size() < static_cast<std::size_t>(platform::stderr_rows());
  std::size_t width = 0;
  std::vector<std::string> shown;
  shown.reserve(ports.size());
  for (const std::string& port : ports) shown.push_back(platform::shown_text(port));  // control bytes as \xNN
  for (const std::string& port : shown) width = std::max(width, std::min<std::size_t>(port.size(), NAME_WIDTH));
  for (const std::string& port : shown) {
    std::string name = fit_name(port, static_cast<int>(width));
    names_.push_back(name + std::string(width - name.size(), ' '));
    lines_.emplace_back();
    if (redraw_) std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}

void Board::show(std::size_t i, const std::string& state, int percent) {
  std::lock_guard<std::mutex> hold(m_);
  if (i >= lines_.size()) return;
  std::string line = names_[i] + "  " + state;
  if (!redraw_) {
    if (line != lines_[i]) std::fprintf(stderr, "%s\n", line.c_str());
    lines_[i] = line;
    std::fflush(stderr);
    return;
  }
  if (percent >= 0) {
    constexpr int BAR = 20;
    const int full = std::clamp(percent, 0, 100) * BAR / 100;
    char pct[8];
    std::snprintf(pct, sizeof pct, "%3d%%", std::clamp(percent, 0, 100));
    line += " [" + std::string(static_cast<std::size_t>(full), '#') +
            std::string(static_cast<std::size_t>(BAR - full), ' ') + "] " + pct;
  }
  // A line that wraps would move every line under it.
  if (columns_ > 1 && line.size() >= static_cast<std::size_t>(columns_))
    line.resize(static_cast<std::size_t>(columns_ - 1));
  if (line == lines_[i]) return;
  lines_[i] = line;
  const std::size_t up = lines_.size() - i;
  std::fprintf(stderr, "\x1b[%zuA\r%s\x1b[K\x1b[%zuB\r", up, line.c_str(), up);
  std::fflush(stderr);
}

}  // namespace k52
