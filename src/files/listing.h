// The listing of a directory as the file dialog shows it: subdirectories,
// then the files that match a pattern of '*' and '?', each group in name
// order, with the time and date texts of a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr unsigned char DIR_ATTRIB = 0x10;  // a directory's attribute byte

// One entry of a listing.
struct DirRecord {
  unsigned char attrib = 0;  // DIR_ATTRIB for a directory
  // The modification time in local time; stamped is false when there is
  // none to show.
  bool stamped = false;
  int hour = 0, minute = 0;
  int day = 0, month = 0, year = 0;  // month 1..12, year in full
  std::int64_t size = 0;
  std::string name;
  bool is_dir() const { return (attrib & DIR_ATTRIB) != 0; }
};

// The order of a listing: the names byte by byte.
int compare(const DirRecord& a, const DirRecord& b);

// Whether a name matches a pattern of '*' (any run) and '?' (any one
// character), letters in either case. A pattern ending in ".*" also matches
// a name without an extension ("*.*" matches every name).
bool pattern_match(const std::string& pattern, const std::string& name);
bool has_wildcard(const std::string& name);

// The record of a file or directory by its modification time (seconds since
// 1970), in local time.
void stamp(DirRecord& rec, std::int64_t mtime);
// "%2d:%02d %s": hours 13 to 23 less 12 with "pm", 0 to 12 with "am".
std::string time_text(const DirRecord& rec);
// "%2d %s %02d": day, month name, the year's last two digits.
std::string date_text(const DirRecord& rec);

// The listing of the current directory: subdirectories ("." never, ".."
// always, no other name starting with a dot) in name order, the drives
// where the system has drive letters (C:), then the files that match the
// pattern in name order; all of them, however many (a fixed
// number would let a directory of many subdirectories hide every file).
class Directory {
 public:
  Directory(const std::string& pattern, int attrib);
  int count() const { return static_cast<int>(entries_.size()); }
  const DirRecord& operator[](int i) const { return entries_[static_cast<std::size_t>(i)]; }
  bool ok() const { return ok_; }  // false: the directory could not be read

 private:
  std::vector<DirRecord> entries_;
  bool ok_ = true;
};
