// The help viewer. The help text is a plain file divided into numbered
// topics: a line that begins with a backslash starts topic number n
// ("\n"), and the lines after it, up to the next such line, are its text.
// An index file beside it (or in the user's cache directory when that
// directory cannot be written) maps each number to the place of its text;
// it is rebuilt whenever the help file is newer. A topic is shown in a box,
// with a scroll bar when it is longer than ten lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/help.h"

class zBox;

// Where the help file is looked for, in order, and where its index goes
// when the help file's own directory cannot be written.
struct HelpPlaces {
  std::vector<std::string> dirs;  // "" is the current directory
  std::string cache_dir;          // "" when there is none
  // The current directory, then the installed data directory; the cache is
  // $XDG_CACHE_HOME/tq58 (default ~/.cache/tq58).
  static HelpPlaces standard();
};

class Help {
 public:
  static constexpr int MAX_LINES = 40;   // lines of a topic that are read
  static constexpr int LINE_WIDTH = 59;  // longer lines show as several
  static constexpr int BOX_LINES = 10;   // lines a box shows at once

  // Opens the help file (base name, ".HLP" appended when it has no '.') and
  // its index, building the index first when it is missing or older than
  // the help file; problems are shown in notices. Installs this viewer as
  // the answer to every help request, for as long as it lives (the viewer
  // installed before it answers again afterwards).
  Help(const char* base, const unsigned char* atr, const HelpPlaces& places = HelpPlaces::standard());
  ~Help();
  Help(const Help&) = delete;
  Help& operator=(const Help&) = delete;

  // Shows the topic and returns when the user closes it.
  void display(int topic);

  // Reads the lines of the topic whose text starts at the offset into the
  // line buffer; the number of lines.
  int read(long offset);
  // Draws ten lines of the buffer from the first one on.
  void page(int first);
  // Builds the index from the help file and writes it; 1, or -1 when it
  // could not be written anywhere.
  int make_new_indx();

  // The files in use ("" when there is none).
  const std::string& help_path() const { return help_path_; }
  const std::string& index_path() const { return index_path_; }
  const std::vector<std::string>& lines() const { return lines_; }

  struct Entry {
    int topic;
    long offset;
  };
  // The index entries in file order; the first entry of a number wins.
  const std::vector<Entry>& index() const { return index_; }
  // The index text of the entries ("%d, %ld\n" each).
  static std::string index_text(const std::vector<Entry>& entries);
  // The entries of an index text, up to the first line that is not one.
  static std::vector<Entry> parse_index(const std::string& text);
  // The entries of the help file open in f, read from its start.
  static std::vector<Entry> scan(std::FILE* f);

 private:
  bool load_index(const std::string& path);
  void show_short();
  void show_long();

  std::FILE* help_ = nullptr;
  bool have_index_ = false;
  std::vector<Entry> index_;
  std::string help_path_, index_path_;
  // Where a new index may go, in order of preference: beside the help
  // file, else in the cache.
  std::vector<std::string> index_places_;
  std::string cache_dir_, cache_index_;
  std::vector<std::string> lines_;
  int top_ = 0;
  int count_ = 0;
  const unsigned char* atr_;
  zBox* box_ = nullptr;  // while a topic is shown
  HelpViewer previous_viewer_;
};
