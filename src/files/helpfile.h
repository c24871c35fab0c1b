// The help file and its index. The help text is a plain file divided into
// numbered topics: a line that begins with a backslash starts topic number n
// ("\n"), and the lines after it, up to the next such line, are its text.
// The index (TQ58.HDX beside TQ58.HLP, or in the user's cache directory
// when that directory cannot be written) maps each number to the place of
// its text, one "%d, %ld\n" line per marker in file order; it is rebuilt
// whenever the help file is newer. Nothing here is shown: the help viewer
// says what went wrong.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/file_read.h"

// Where the help file is looked for, in order, and where its index goes
// when the help file's own directory cannot be written.
struct HelpPlaces {
  std::vector<std::string> dirs;  // "" is the current directory
  std::string cache_dir;          // "" when there is none
  // The current directory, then the installed data directory; the cache is
  // $XDG_CACHE_HOME/tq58 (default ~/.cache/tq58).
  static HelpPlaces standard();
};

class HelpFile {
 public:
  static constexpr int MAX_LINES = 40;   // lines of a topic that are read
  static constexpr int LINE_WIDTH = 59;  // longer lines come as several
  // Markers indexed at most, the first ones in the file: far more topics than
  // any help file has, and a bound on the memory whatever the file holds.
  static constexpr std::size_t MAX_INDEX_ENTRIES = 10000;

  struct Entry {
    int topic;
    long offset;
  };

  HelpFile() = default;
  ~HelpFile();
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // Looks the help file up in the places (base name, ".HLP" appended when
  // it has no '.') and opens it; it stays open while this object lives.
  // OK, MISSING or CANT_OPEN.
  FileRead::Status open(const char* base, const HelpPlaces& places);
  bool is_open() const { return help_ != nullptr; }

  // The index in one of its places that is not older than the help file
  // (nothing checks its content); "" when there is none.
  std::string fresh_index() const;
  // Builds the index from the help file and writes it to the first of its
  // places that takes it (the cache directory is made when missing); false
  // when none did. The index is in use either way.
  bool build_index();
  // Takes the index written at path; false when it cannot be read.
  bool load_index(const std::string& path);
  // The index made from the help file, in memory only.
  void scan();

  // The entry of a topic, the first of that number in the file; nullptr
  // when there is none.
  const Entry* find(int topic) const;
  // The lines of the topic whose text starts at offset, up to the next
  // marker or the end of the file: line ends cut off, a long line in pieces
  // of LINE_WIDTH, at most MAX_LINES. Only what they show is held, however
  // long a line of the file is.
  std::vector<std::string> read(long offset);

  // The files in use ("" when there is none).
  const std::string& help_path() const { return help_path_; }
  const std::string& index_path() const { return index_path_; }
  // The index entries in file order.
  const std::vector<Entry>& index() const { return index_; }

  // The index text of the entries ("%d, %ld\n" each).
  static std::string index_text(const std::vector<Entry>& entries);
  // The entries of an index text, up to the first line that is not one.
  static std::vector<Entry> parse_index(const std::string& text);

 private:
  std::FILE* help_ = nullptr;
  std::int64_t help_time_ = 0;
  std::vector<Entry> index_;
  std::string help_path_, index_path_;
  // Where an index may be, in order of preference: beside the help file,
  // else in the cache.
  std::vector<std::string> index_places_;
  std::string cache_dir_, cache_index_;
};
