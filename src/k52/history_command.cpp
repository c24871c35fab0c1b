// history: the radios read so far, as the upload history keeps them, newest
// first: when, the serial number, the band, the memory size and the file.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "files/names.h"
#include "image/option.h"
#include "k52/commands.h"
#include "k52/fleet.h"
#include "k52/session.h"
#include "objects/setting.h"
#include "platform/system.h"
#include "state/settings.h"

namespace k52 {

namespace {

struct Kept {
  std::string when;  // "2026-12-23 09:15:30"
  std::string key;   // what sorts it: the stamp, then its number within the second
  std::string serial, band, memory, path;
};

// As wide as "2026-12-23 09:15:30", so that the columns stay.
const std::string UNKNOWN_TIME = "time unknown       ";

// The length is checked first, so a name too short for the range gives false instead of being read
// past its end.
bool digits(const std::string& s, std::size_t from, std::size_t n) {
  if (s.size() < from + n) return false;
  return std::all_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(from + n),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// At least one character must stand before the ending: ".k52" alone is refused.
bool k52_name(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".k52";
}

// The time from a name the history gives ("20261223-091530-100000-2.k52"),
// else from the file's own time; the key sorts a second's uploads by their
// number ("-2", "-3").
void when(const platform::DirEntry& e, Kept& k) {
  const std::string& n = e.name;
  if (digits(n, 0, 8) && n[8] == '-' && digits(n, 9, 6)) {
    k.when = n.substr(0, 4) + "-" + n.substr(4, 2) + "-" + n.substr(6, 2) + " " + n.substr(9, 2) + ":" +
             n.substr(11, 2) + ":" + n.substr(13, 2);
    const std::string stem = n.substr(0, n.size() - 4);
    const std::size_t dash = stem.rfind('-');
    int number = 1;
    if (dash > 15 && digits(stem, dash + 1, stem.size() - dash - 1) && stem.size() - dash - 1 <= 3)
      number = std::stoi(stem.substr(dash + 1));
    char seq[8];
    std::snprintf(seq, sizeof seq, "%03d", number);
    k.key = n.substr(0, 15) + seq;
    return;
  }
  k.when = platform::local_date_time(e.mtime);
  if (k.when.size() != UNKNOWN_TIME.size()) {
    // Past what the local time can show (a year of more than four digits,
    // or none at all): listed last.
    k.when = UNKNOWN_TIME;
    k.key = "";
    return;
  }
  k.key = k.when.substr(0, 4) + k.when.substr(5, 2) + k.when.substr(8, 2) + "-" + k.when.substr(11, 2) +
          k.when.substr(14, 2) + k.when.substr(17, 2) + "000";
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int cmd_history(const Args& a) {
  read_program_settings();
  const std::string dir = settings().upload_history;
  if (dir.empty()) {
    error("the upload history is off (upload_history is empty in tq58.ini or TQ58_UPLOAD_HISTORY)");
    return EXIT_FAILED;
  }
  std::vector<platform::DirEntry> entries;
  if (!platform::list_dir(dir, entries)) {
    if (!platform::file_exists(dir)) {
      std::fprintf(stderr, "k52: no upload kept yet in %s\n", shown_name(dir).c_str());
      return EXIT_OK;
    }
    error(shown_name(dir) + ": the upload history cannot be read");
    return EXIT_FAILED;
  }
  std::vector<Kept> kept;
  for (const platform::DirEntry& e : entries) {
    if (e.is_dir || !k52_name(e.name)) continue;
    Kept k;
    k.path = dir + "/" + e.name;
    // An upload is kept as a whole data file; any other size is some other
    // file, not read.
    if (e.size != DATA_FILE_SIZE) {
      error(shown_name(k.path) + ": " + std::to_string(e.size) + " bytes: no upload copy, which holds " +
            std::to_string(DATA_FILE_SIZE) + " (left out)");
      continue;
    }
    DataFileBytes bytes;
    if (std::string why = load(k.path, bytes); !why.empty()) {
      error(shown_name(k.path) + ": " + why + " (left out)");
      continue;
    }
    k.serial = serial_number();
    if (!a.serial.empty() && upper(k.serial) != upper(a.serial)) continue;
    k.band = setting("hardware", "band").text();
    k.memory = mem_size ? "2048 bytes" : "1024 bytes";
    when(e, k);
    kept.push_back(k);
  }
  std::sort(kept.begin(), kept.end(),
            [](const Kept& x, const Kept& y) { return x.key != y.key ? x.key > y.key : x.path < y.path; });
  for (const Kept& k : kept)
    std::printf("%s  %-6s  %s  %s  %s\n", k.when.c_str(), shown_name(k.serial).c_str(), k.band.c_str(),
                k.memory.c_str(), shown_name(k.path).c_str());
  if (kept.empty())
    std::fprintf(stderr, "k52: no upload%s kept in %s\n",
                 a.serial.empty() ? "" : (" of serial " + shown_name(a.serial)).c_str(), shown_name(dir).c_str());
  return stdout_written();
}

}  // namespace k52
