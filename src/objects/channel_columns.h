// The columns of a channel: one row per cell of the channel grid, naming the
// channel setting it shows, its place and header on the grid, its text on
// the grid and in the printout, and what Space, a typed key and F3 do in it.
// The grid draws, edits and hit-tests from these rows, and the printout's
// channel data is made from them; neither keeps its own copy.
#pragma once

#include <span>
#include <string>

class Channel;

// What a key does in a column's cell.
enum class CellAction : unsigned char {
  NONE,
  STEP,       // the setting `steps` goes to its next allowed value
  FREQUENCY,  // the frequency editor, the key its first key (keys only)
  TAG,        // the tag editor, the key its first key (keys only)
  TONE_LIST,  // the CTCSS or DCS list of the type, when the type is not none
  NEXT_CODE,  // the next code defined (next_channel_code), a beep when it stays
};

// A column's three header rows, written from a cell (blanks before a word
// place it; a blank never covers another column's word).
struct ColumnHead {
  int at;
  const char* rows[3];
};

struct ChannelColumn {
  const char* key;                      // the channel setting shown ("receive")
  int at;                               // the first cell of its text on the grid line
  int width;                            // its cells there
  int cursor;                           // the cell the cursor stands on
  ColumnHead head;                      // on the grid (rows 9 to 11)
  ColumnHead print_head;                // in the printout, over its channel lines
  int help;                             // the help topic of the column
  CellAction space;                     // Space, or the right button standing for it
  const char* steps = nullptr;          // CellAction::STEP: the setting stepped
  CellAction typed = CellAction::NONE;  // a key with another character
  bool complement = false;              // F3: the DCS complement (complement_dcs)
  // The text on the grid line (fitted to width by channel_line) and in the
  // printout (as it is), for the channel numbered n.
  std::string (*grid)(const Channel& c, int n) = nullptr;
  std::string (*print)(const Channel& c, int n) = nullptr;
};

constexpr int CHANNEL_COLUMNS = 17;
constexpr int CHANNEL_LINE_WIDTH = 79;

std::span<const ChannelColumn> channel_columns();

// The grid line of a channel: 79 cells, every column at its place whatever
// the values hold.
std::string channel_line(const Channel& c, int number);
// The header rows 9 to 11 (row 0 to 2), 80 cells; two_tone: the last column
// holds the two-tone code (Sub CPU "2Tone"), else the paging code.
std::string channel_header(int row, bool two_tone);
// The printout's header rows (0 to 2) over a group's channels, 80 cells.
std::string channel_print_header(int row, bool two_tone);
// The printout's line of a channel, without the line end.
std::string channel_print_line(const Channel& c, int number);
// The column of a screen cell of the grid line: the one whose cursor cell
// is at or before it (column 0 for the cells before the first).
int column_at(int cell);
