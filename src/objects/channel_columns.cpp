/*
 * Turns a channel record into a line of the edit grid or of the printout, and supplies the
 * headings above both. One table drives it all: each entry gives a column's cells, headings, key
 * actions and two functions that write its text. Grid pieces are forced to the column's width,
 * while printout pieces are joined as they come, so the print functions carry their own spacing.
 * The same table maps a cursor cell back to its column, which makes the order of the entries part
 * of the layout.
 */
#include "objects/channel_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "image/values.h"

namespace {

// "%3d " of a channel number and "%9.5f " of a frequency.
std::string number_text(int n) {
  // The longest int takes 11 characters, so with the blank and the terminator it still fits in 16.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d ", n);
  return buf;
}
std::string mhz_text(double mhz) {
  // Nine cells and a blank fill the ten of a frequency column: 155.25 becomes "155.25000 ".
  char buf[48];
  std::snprintf(buf, sizeof buf, "%9.5f ", mhz);
  return buf;
}
// "%-*s " of a text: padded to width, then a blank; a longer one is cut
// where cut is set.
std::string padded(std::string s, std::size_t width, bool cut) {
  // Without cut, a text of width or more characters passes whole; with it, the result is exactly
  // width + 1 long.
  if (s.size() < width || cut) s.resize(width, ' ');
  return s + " ";
}

// A table's text of width cells on the grid; an index outside the table
// shows its raw number ("?12", or "128" where the question mark does not
// fit).
std::string fit(ValueList list, int index, int width) {
  // With width 3, index 128 outside the table gives "?128", four characters, so the question mark
  // goes and "128" stays. In five cells it remains "?128 ". The resize then pads or cuts on the
  // right, so the result has exactly width characters.
  std::string s = list.text(index);
  if (!list.holds(index) && static_cast<int>(s.size()) > width) s.erase(0, 1);
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// The grid's check mark; the printout's X-mark.
const char* tick(int v) { return tick_str[v ? 1 : 0]; }
// Any nonzero value counts as set, not just 1.
const char* mark(int v) { return v ? "X" : "-"; }
// Neither padded nor cut: in the printout the width of a listed column is that of the table's own
// text.
std::string text(ValueList list, int index) { return list.text(index); }

// The channel is unused, but every column function needs the same signature so that the table can
// hold it; this is the one that uses the number.
std::string number(const Channel&, int n) { return number_text(n); }

std::string grid_rx(const Channel& c, int) { return mhz_text(c.rx_freq); }
// The dashes take the same ten cells as a frequency. The stored tx_freq is hidden while transmit
// is inhibited, not changed.
std::string grid_tx(const Channel& c, int) { return c.tx_inhibit ? "---.----- " : mhz_text(c.tx_freq); }
std::string print_tx(const Channel& c, int) { return c.tx_inhibit ? "---------  " : mhz_text(c.tx_freq); }
std::string grid_tag(const Channel& c, int) { return padded(c.tag, 8, false); }
// strnlen stops at eight, so a tag that fills its field without a terminator is read no further.
// The leading blank makes this piece ten cells against the grid's nine, which moves the following
// print columns one to the right.
std::string print_tag(const Channel& c, int) { return " " + padded(std::string(c.tag, strnlen(c.tag, 8)), 8, true); }

// The member is a template argument, so each flag gets a plain function of the common signature
// that the table can point to.
template <std::int16_t Channel::*F>
std::string grid_tick(const Channel& c, int) {
  return std::string(tick(c.*F)) + " ";
}
template <std::int16_t Channel::*F>
std::string print_mark(const Channel& c, int) {
  return std::string(mark(c.*F)) + " ";
}
// The leading blank puts the mark one cell into the column, which is why the cursor of "tot" is 67
// while the column starts at 66.
template <std::int16_t Channel::*F>
std::string grid_lead_tick(const Channel& c, int) {
  return " " + std::string(tick(c.*F)) + " ";
}
template <std::int16_t Channel::*F>
std::string print_lead_mark(const Channel& c, int) {
  return " " + std::string(mark(c.*F)) + " ";
}

// The power save marks: " %s %s  " of the two.
std::string grid_ps_rx(const Channel& c, int) { return " " + std::string(tick(c.ps_rx)); }
std::string grid_ps_tx(const Channel& c, int) { return " " + std::string(tick(c.ps_tx)) + "  "; }
std::string print_ps_rx(const Channel& c, int) { return " " + std::string(mark(c.ps_rx)); }
std::string print_ps_tx(const Channel& c, int) { return " " + std::string(mark(c.ps_tx)) + "  "; }

// The sub-audio columns: "CTCSS 100.0 100.0 ", "DCS     023   754 " or
// "----- ----- ----- ". The printout leaves them out for a type the record
// cannot hold.
std::string grid_type(const Channel& c, int) {
  // Any type other than 1 and 2 shows as dashes here, unlike in the printout.
  return c.tone_type == 1 ? "CTCSS " : c.tone_type == 2 ? "DCS   " : "----- ";
}
// For a type such as 3 this and both tone columns return "", so the printed line loses 18 cells
// and the rest moves left.
std::string print_type(const Channel& c, int) {
  return c.tone_type == 0 ? "----- " : c.tone_type == 1 ? "CTCSS " : c.tone_type == 2 ? "DCS   " : "";
}
template <bool Decode>
std::string grid_tone(const Channel& c, int) {
  // Each branch yields six cells, the column's width: 5 + 1 for CTCSS, 2 + 3 + 1 for DCS, and five
  // dashes with a blank.
  if (c.tone_type == 1) return fit(ctcss_tab, Decode ? c.ctcss_dec : c.ctcss_enc, 5) + " ";
  if (c.tone_type == 2) return "  " + fit(dcs_tab, Decode ? c.dcs_dec : c.dcs_enc, 3) + " ";
  return "----- ";
}
template <bool Decode>
std::string print_tone(const Channel& c, int) {
  if (c.tone_type == 0) return "----- ";
  if (c.tone_type == 1) return text(ctcss_tab, Decode ? c.ctcss_dec : c.ctcss_enc) + " ";
  if (c.tone_type == 2) return "  " + text(dcs_tab, Decode ? c.dcs_dec : c.dcs_enc) + " ";
  return "";
}

// W is the text's width without the closing blank, so the column's width in the table must be W +
// 1: 4 for "lockout", which is 5 wide.
template <std::int16_t Channel::*F, const ValueList& L, int W>
std::string grid_listed(const Channel& c, int) {
  return fit(L, c.*F, W) + " ";
}
template <std::int16_t Channel::*F, const ValueList& L>
std::string print_listed(const Channel& c, int) {
  return text(L, c.*F) + " ";
}
template <std::int16_t Channel::*F, const ValueList& L>
std::string print_lead_listed(const Channel& c, int) {
  return " " + text(L, c.*F) + " ";
}

// The paging or two-tone code; the grid shows code 10 as 0.
std::string grid_code(const Channel& c, int) {
  // Showing 10 as 0 keeps codes 1 to 10 to one digit, so that digit and blank fit the two cells of
  // the column.
  return c.sig_code == 0 ? "- " : std::to_string(c.sig_code == 10 ? 0 : c.sig_code) + " ";
}
// Code 10 prints in full and takes three cells; nothing is pushed aside, as this is the last
// column.
std::string print_code(const Channel& c, int) { return c.sig_code == 0 ? "- " : std::to_string(c.sig_code) + " "; }

// These need names of their own: a reference template argument must refer to an object with static
// storage, not to a temporary.
constexpr ValueList power_list = pwr_str, low_list = pwrlo_str, scan_list = sc_str, lock_list = lock_str;

using A = CellAction;
// A column's help number is this plus its index, 300 to 316 in table order.
constexpr int HELP = 300;

// Each .at is the previous .at plus its .width, ending at 79; channel_line never reads .at, so a
// changed width means moving every later .at, .cursor and .head. Printout headings sit one cell
// further right from "ps_rx" on because of the tag's extra blank. "scan_list" prints three cells
// and "tot" two, against the grid's 2 and 4, so both layouts meet again at 70. Cursors must rise
// for column_at, and "code" must stay last for header_row.
constexpr ChannelColumn columns[CHANNEL_COLUMNS] = {
    {.key = "enabled",
     .at = 0,
     .width = 4,
     .cursor = 1,
     .head = {0, {"", "", "Ch#"}},
     .print_head = {0, {"", "", "Ch#"}},
     .help = HELP + 0,
     .space = A::STEP,
     .steps = "enabled",
     .grid = number,
     .print = number},
    {.key = "receive",
     .at = 4,
     .width = 10,
     .cursor = 4,
     .head = {4, {"", "   FREQUENCY", "Receive"}},
     .print_head = {4, {"", "   FREQUENCY", "Receive"}},
     .help = HELP + 1,
     .space = A::FREQUENCY,
     .typed = A::FREQUENCY,
     .grid = grid_rx,
     .print = grid_rx},
    {.key = "transmit",
     .at = 14,
     .width = 10,
     .cursor = 14,
     .head = {14, {"", "", "Transmit"}},
     .print_head = {14, {"", "", "Transmit"}},
     .help = HELP + 2,
     .space = A::STEP,
     .steps = "tx_inhibit",
     .typed = A::FREQUENCY,
     .grid = grid_tx,
     .print = print_tx},
    {.key = "tag",
     .at = 24,
     .width = 9,
     .cursor = 24,
     .head = {24, {"", " Alpha", "  Tag"}},
     .print_head = {24, {"", "", "    Tag"}},
     .help = HELP + 3,
     .space = A::TAG,
     .typed = A::TAG,
     .grid = grid_tag,
     .print = print_tag},
    {.key = "ps_rx",
     .at = 33,
     .width = 2,
     .cursor = 34,
     .head = {33, {"Power", "Save", "RX"}},
     .print_head = {34, {"Power", "Save", "RX"}},
     .help = HELP + 4,
     .space = A::STEP,
     .steps = "ps_rx",
     .grid = grid_ps_rx,
     .print = print_ps_rx},
    {.key = "ps_tx",
     .at = 35,
     .width = 4,
     .cursor = 36,
     .head = {35, {"", "", " TX"}},
     .print_head = {36, {"", "", " TX"}},
     .help = HELP + 5,
     .space = A::STEP,
     .steps = "ps_tx",
     .grid = grid_ps_tx,
     .print = print_ps_tx},
    {.key = "type",
     .at = 39,
     .width = 6,
     .cursor = 39,
     .head = {39, {"", "SUB AUDIO", "Type"}},
     .print_head = {40, {"", "SUB AUDIO", "Type"}},
     .help = HELP + 6,
     .space = A::STEP,
     .steps = "type",
     .grid = grid_type,
     .print = print_type},
    {.key = "decode",
     .at = 45,
     .width = 6,
     .cursor = 45,
     .head = {45, {"", "", " Dec"}},
     .print_head = {46, {"", "", " Dec"}},
     .help = HELP + 7,
     .space = A::TONE_LIST,
     .complement = true,
     .grid = grid_tone<true>,
     .print = print_tone<true>},
    {.key = "encode",
     .at = 51,
     .width = 6,
     .cursor = 51,
     .head = {51, {"", "", " Enc"}},
     .print_head = {52, {"", "", " Enc"}},
     .help = HELP + 8,
     .space = A::TONE_LIST,
     .complement = true,
     .grid = grid_tone<false>,
     .print = print_tone<false>},
    {.key = "x",
     .at = 57,
     .width = 2,
     .cursor = 57,
     .head = {57, {"Power", "", "X"}},
     .print_head = {58, {"Power", "", "X"}},
     .help = HELP + 9,
     .space = A::STEP,
     .steps = "x",
     .grid = grid_tick<&Channel::x_flag>,
     .print = print_mark<&Channel::x_flag>},
    {.key = "power",
     .at = 59,
     .width = 2,
     .cursor = 59,
     .head = {59, {"", "H", "L"}},
     .print_head = {60, {"", "H", "L"}},
     .help = HELP + 10,
     .space = A::STEP,
     .steps = "power",
     .grid = grid_listed<&Channel::power_low, power_list, 1>,
     .print = print_listed<&Channel::power_low, power_list>},
    {.key = "low_level",
     .at = 61,
     .width = 3,
     .cursor = 61,
     .head = {61, {"", "", "LO"}},
     .print_head = {62, {"", "", "LO"}},
     .help = HELP + 11,
     .space = A::STEP,
     .steps = "low_level",
     .grid = grid_listed<&Channel::low_level, low_list, 2>,
     .print = print_listed<&Channel::low_level, low_list>},
    {.key = "scan_list",
     .at = 64,
     .width = 2,
     .cursor = 64,
     .head = {64, {"", "S", "C"}},
     .print_head = {65, {"", " S", " C"}},
     .help = HELP + 12,
     .space = A::STEP,
     .steps = "scan_list",
     .grid = grid_listed<&Channel::scan_list, scan_list, 1>,
     .print = print_lead_listed<&Channel::scan_list, scan_list>},
    {.key = "tot",
     .at = 66,
     .width = 4,
     .cursor = 67,
     .head = {66, {"", "", "TOT"}},
     .print_head = {68, {"T", "O", "T"}},
     .help = HELP + 13,
     .space = A::STEP,
     .steps = "tot",
     .grid = grid_lead_tick<&Channel::tot>,
     .print = print_mark<&Channel::tot>},
    {.key = "lockout",
     .at = 70,
     .width = 5,
     .cursor = 70,
     .head = {70, {"", "Lock", "Out"}},
     .print_head = {70, {"", "Lock", "Out"}},
     .help = HELP + 14,
     .space = A::STEP,
     .steps = "lockout",
     .grid = grid_listed<&Channel::lockout, lock_list, 4>,
     .print = print_listed<&Channel::lockout, lock_list>},
    {.key = "ani",
     .at = 75,
     .width = 2,
     .cursor = 75,
     .head = {75, {"A", "N", "I"}},
     .print_head = {75, {"A", "N", "I"}},
     .help = HELP + 15,
     .space = A::STEP,
     .steps = "ani",
     .grid = grid_tick<&Channel::ani>,
     .print = print_mark<&Channel::ani>},
    {.key = "code",
     .at = 77,
     .width = 2,
     .cursor = 77,
     .head = {77, {"P", "A", "G"}},
     .print_head = {77, {"P", "A", "G"}},
     .help = HELP + 16,
     .space = A::NEXT_CODE,
     .grid = grid_code,
     .print = print_code},
};

// The code column's header in the two-tone form.
constexpr const char* two_tone_head[3] = {"2", "T", "N"};

// Header row `row` from the columns' heads (grid or printout), 80 cells.
std::string header_row(ColumnHead ChannelColumn::*head, int row, bool two_tone) {
  std::string out(CHANNEL_LINE_WIDTH + 1, ' ');
  // A heading has three rows; any other row number gives a blank line instead of a read past the
  // arrays.
  if (row < 0 || row > 2) return out;
  for (int i = 0; i < CHANNEL_COLUMNS; ++i) {
    const ColumnHead& h = columns[i].*head;
    // The two-tone heading replaces that of the last entry, found by position and not by key.
    const char* text = two_tone && i == CHANNEL_COLUMNS - 1 ? two_tone_head[row] : h.rows[row];
    const std::size_t at = static_cast<std::size_t>(h.at);
    // Clips a heading at the end of the line. The subtraction is unsigned, so h.at must not exceed
    // the line's 80 cells; the largest in the table is 77.
    const std::size_t n = std::min(std::strlen(text), out.size() - at);
    // Blanks are not copied, so a heading's padding cannot erase one that runs over from the left.
    // "FREQUENCY" of the receive column covers cells 7 to 15, beyond the start of transmit at 14,
    // and survives because transmit has no text in that row.
    for (std::size_t k = 0; k < n; ++k)
      if (text[k] != ' ') out[at + k] = text[k];
  }
  return out;
}

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run.
std::span<const ChannelColumn> channel_columns() { return columns; }

std::string channel_line(const Channel& c, int number) {
  std::string line;
  for (const ChannelColumn& col : columns) {
    std::string piece = col.grid(c, number);
    // Pads a short piece and cuts a long one, so an overlong tag cannot push the columns after it
    // out of place.
    piece.resize(static_cast<std::size_t>(col.width), ' ');
    line += piece;
  }
  return line;
}

std::string channel_header(int row, bool two_tone) { return header_row(&ChannelColumn::head, row, two_tone); }

std::string channel_print_header(int row, bool two_tone) {
  return header_row(&ChannelColumn::print_head, row, two_tone);
}

// No piece is padded here, so a print function that changes its length shifts everything to its
// right away from the headings.
std::string channel_print_line(const Channel& c, int number) {
  std::string line;
  for (const ChannelColumn& col : columns) line += col.print(c, number);
  return line;
}

// Finds the last column whose cursor cell is not beyond cell. Cell 35 gives "ps_rx" (4), though
// "ps_tx" starts there, because the latter's cursor is 36. Cells left of the first cursor,
// negative ones too, give 0, and cells past the end give the last column. The bound is tested
// first, so columns[q + 1] stays inside the table.
int column_at(int cell) {
  int q = 0;
  while (q < CHANNEL_COLUMNS - 1 && cell >= columns[q + 1].cursor) ++q;
  return q;
}
