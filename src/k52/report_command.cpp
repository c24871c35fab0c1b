// report: the printout's text on standard output, as UTF-8.
#include <cstdio>

#include "files/prnt.h"
#include "k52/commands.h"
#include "k52/session.h"
#include "platform/cp437.h"
#include "platform/system.h"
#include "state/globals.h"

namespace k52 {

namespace {

// The report is in the PC's code page; a terminal or a file today wants UTF-8.
std::string utf8_of_cp437(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const char32_t u = platform::cp437_to_unicode[c];
    if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

}  // namespace

int cmd_report(const Args& a) {
  DataFileBytes bytes;
  if (!load_or_say(a.file, bytes)) return EXIT_FAILED;
  // The report names the file as the program names its current one.
  const std::string leaf = a.file.substr(platform::last_path_separator(a.file) + 1);
  std::snprintf(curr_file, CURR_FILE_SIZE, "%s", leaf.c_str());
  return put_text(a, utf8_of_cp437(report_text()));
}

}  // namespace k52
