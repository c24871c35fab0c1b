// Appending records to a log that several programs may write at the same
// time (two benches programming radios into one log): every append holds the
// file's lock, so records never mix, and the header goes in once, by
// whoever finds the file empty.
#pragma once

#include <string>

namespace platform {

// Appends `text` to the file at path, creating the file when it is missing;
// a file that is empty gets `header` first. Waits while another program
// appends. A file whose last line has no line end gets one before the
// text. With follow_links false a symbolic link at path is refused (ELOOP)
// and its target left alone. A FIFO or a device (/dev/stdout) gets the text
// as it is. Returns 0 or an errno value; on failure a plain file is cut back
// to what it held before, so only whole lines are ever added to it.
int append_locked(const std::string& path, const std::string& header, const std::string& text, bool follow_links);

// What goes before `text` in a file whose last byte is `last`: nothing after
// a line end, else the line end `text` uses (the LF alone after a CR).
inline std::string line_start_after(char last, const std::string& text) {
  if (last == '\n') return "";
  if (last == '\r') return "\n";
  return text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

}  // namespace platform
