// The help viewer: one topic of the help file in a box, with a scroll bar
// when it is longer than ten lines. It opens the help file and its index
// (files/helpfile) when the program starts, building the index first when
// it is missing or older than the help file, and says in notices what went
// wrong on the way.
#pragma once

#include <string>
#include <vector>

#include "files/helpfile.h"
#include "ui/help_request.h"

class zBox;

class Help {
 public:
  static constexpr int MAX_LINES = HelpFile::MAX_LINES;    // lines of a topic that are read
  static constexpr int LINE_WIDTH = HelpFile::LINE_WIDTH;  // longer lines show as several
  static constexpr int BOX_LINES = 10;                     // lines a box shows at once
  using Entry = HelpFile::Entry;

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
  // Builds the index from the help file and writes it, with the notice
  // "Building Help" meanwhile; 1, or -1 when it could not be written
  // anywhere (then the index made in memory is used).
  int make_new_indx();

  // The files in use ("" when there is none).
  const std::string& help_path() const { return file_.help_path(); }
  const std::string& index_path() const { return file_.index_path(); }
  const std::vector<std::string>& lines() const { return lines_; }
  // The index entries in file order; the first entry of a number wins.
  const std::vector<Entry>& index() const { return file_.index(); }

 private:
  void show_short();
  void show_long();

  HelpFile file_;
  std::vector<std::string> lines_;
  int top_ = 0;
  int count_ = 0;
  const unsigned char* atr_;
  zBox* box_ = nullptr;  // while a topic is shown
  HelpViewer previous_viewer_;
};
