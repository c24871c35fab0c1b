/*
 * Reads the current directory once into a list: names starting with a dot are dropped except "..",
 * directories and files are sorted apart, then joined with the drives between them. Only files go
 * through the wildcard match and get a local date and time, so a pattern never hides a directory.
 * The text functions format the fields that stamp leaves in a record.
 */
#include "files/listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/system.h"

namespace {

const char* const month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool match_from(const char* p, const char* n) {
  for (; *p; ++p, ++n) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      // Tries the rest of the pattern at each tail of the name, down to the empty one. For "*.c"
      // against "a.c", the tail "a.c" fails and ".c" matches.
      for (const char* k = n;; ++k) {
        if (match_from(p + 1, k)) return true;
        if (!*k) return false;
      }
    }
    if (!*n) return false;
    if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*n)))
      return false;
  }
  return !*n;
}

}  // namespace

// Byte order, so "B" sorts before "a", although matching ignores case.
int compare(const DirRecord& a, const DirRecord& b) { return std::strcmp(a.name.c_str(), b.name.c_str()); }

bool has_wildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool pattern_match(const std::string& pattern, const std::string& name) {
  if (match_from(pattern.c_str(), name.c_str())) return true;
  const std::size_t n = pattern.size();
  // "*.*" fails on "README" above for want of a dot; cut to "*", it matches.
  return n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 && name.find('.') == std::string::npos &&
         match_from(pattern.substr(0, n - 2).c_str(), name.c_str());
}

void stamp(DirRecord& rec, std::int64_t mtime) {
  const std::time_t t = static_cast<std::time_t>(mtime);
  const std::tm* tm = std::localtime(&t);
  // localtime gives null for a time it cannot convert; the other fields then keep their old
  // values.
  rec.stamped = tm != nullptr;
  if (!tm) return;
  rec.hour = tm->tm_hour;
  rec.minute = tm->tm_min;
  rec.day = tm->tm_mday;
  rec.month = tm->tm_mon + 1;
  rec.year = tm->tm_year + 1900;
}

std::string time_text(const DirRecord& rec) {
  char buf[32];
  const bool pm = rec.hour > 12;
  std::snprintf(buf, sizeof buf, "%2d:%02d %s", pm ? rec.hour - 12 : rec.hour, rec.minute, pm ? "pm" : "am");
  return buf;
}

std::string date_text(const DirRecord& rec) {
  char buf[32];
  const int m = std::clamp(rec.month, 1, 12);
  // The second remainder keeps the year from going negative: 2005 gives 05, -1 gives 99.
  std::snprintf(buf, sizeof buf, "%2d %s %02d", rec.day, month_names[m - 1], ((rec.year % 100) + 100) % 100);
  return buf;
}

Directory::Directory(const std::string& pattern, int attrib) {
  std::vector<platform::DirEntry> all;
  ok_ = platform::list_dir(".", all);
  std::vector<DirRecord> dirs, files;
  for (const platform::DirEntry& e : all) {
    if (e.name == "." || (e.name[0] == '.' && e.name != "..")) continue;
    DirRecord r;
    r.name = e.name;
    r.size = e.size;
    if (e.is_dir) {
      r.attrib = DIR_ATTRIB;
      dirs.push_back(r);
    } else if (pattern_match(pattern, e.name)) {
      // Clearing the directory bits lets the attribute tell files from directories once the lists
      // are joined.
      r.attrib = static_cast<unsigned char>(attrib & ~DIR_ATTRIB);
      stamp(r, e.mtime);
      files.push_back(r);
    }
  }
  // In name order (not in the order the system gives).
  auto by_name = [](const DirRecord& a, const DirRecord& b) { return compare(a, b) < 0; };
  std::sort(dirs.begin(), dirs.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  // The drives after the directories (where the system has drive letters):
  // entering one goes to that drive.
  for (const std::string& d : platform::drives()) {
    DirRecord r;
    r.name = d;
    r.attrib = DIR_ATTRIB;
    dirs.push_back(r);
  }
  entries_ = std::move(dirs);
  entries_.reserve(entries_.size() + files.size());
  std::move(files.begin(), files.end(), std::back_inserter(entries_));
}
