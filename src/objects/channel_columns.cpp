#include "objects/channel_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "channels/channel1.h"
#include "image/values.h"

namespace {

// "%3d " of a channel number and "%9.5f " of a frequency.
std::string number_text(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d ", n);
  return buf;
}
std::string mhz_text(double mhz) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%9.5f ", mhz);
  return buf;
}
// "%-*s " of a text: padded to width, then a blank; a longer one is cut
// where cut is set.
std::string padded(std::string s, std::size_t width, bool cut) {
  if (s.size() < width || cut) s.resize(width, ' ');
  return s + " ";
}

// A table's text of width cells on the grid; an index outside the table
// shows its raw number ("?12", or "128" where the question mark does not
// fit).
std::string fit(ValueList list, int index, int width) {
  std::string s = list.text(index);
  if (!list.holds(index) && static_cast<int>(s.size()) > width) s.erase(0, 1);
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// The grid's check mark; the printout's X-mark.
const char* tick(int v) { return tick_str[v ? 1 : 0]; }
const char* mark(int v) { return v ? "X" : "-"; }
std::string text(ValueList list, int index) { return list.text(index); }

std::string number(const Channel&, int n) { return number_text(n); }

std::string grid_rx(const Channel& c, int) { return mhz_text(c.rx_freq); }
std::string grid_tx(const Channel& c, int) { return c.tx_inhibit ? "---.----- " : mhz_text(c.tx_freq); }
std::string print_tx(const Channel& c, int) { return c.tx_inhibit ? "---------  " : mhz_text(c.tx_freq); }
std::string grid_tag(const Channel& c, int) { return padded(c.tag, 8, false); }
std::string print_tag(const Channel& c, int) { return " " + padded(std::string(c.tag, strnlen(c.tag, 8)), 8, true); }

template <std::int16_t Channel::*F>
std::string grid_tick(const Channel& c, int) {
  return std::string(tick(c.*F)) + " ";
}
template <std::int16_t Channel::*F>
std::string print_mark(const Channel& c, int) {
  return std::string(mark(c.*F)) + " ";
}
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
  return c.tone_type == 1 ? "CTCSS " : c.tone_type == 2 ? "DCS   " : "----- ";
}
std::string print_type(const Channel& c, int) {
  return c.tone_type == 0 ? "----- " : c.tone_type == 1 ? "CTCSS " : c.tone_type == 2 ? "DCS   " : "";
}
template <bool Decode>
std::string grid_tone(const Channel& c, int) {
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
  return c.sig_code == 0 ? "- " : std::to_string(c.sig_code == 10 ? 0 : c.sig_code) + " ";
}
std::string print_code(const Channel& c, int) { return c.sig_code == 0 ? "- " : std::to_string(c.sig_code) + " "; }

constexpr ValueList power_list = pwr_str, low_list = pwrlo_str, scan_list = sc_str, lock_list = lock_str;

using A = CellAction;
constexpr int HELP = 300;

constexpr ChannelColumn columns[CHANNEL_COLUMNS] = {
    {"enabled", 0, 4, 1, {"", "", "Ch#"}, HELP + 0, A::STEP, "enabled", A::NONE, false, number, number},
    {"receive", 4, 10, 4, {"", "   FREQUENCY", "Receive"}, HELP + 1, A::FREQUENCY, nullptr, A::FREQUENCY, false,
     grid_rx, grid_rx},
    {"transmit", 14, 10, 14, {"", "", "Transmit"}, HELP + 2, A::STEP, "tx_inhibit", A::FREQUENCY, false, grid_tx,
     print_tx},
    {"tag", 24, 9, 24, {"", " Alpha", "  Tag"}, HELP + 3, A::TAG, nullptr, A::TAG, false, grid_tag, print_tag},
    {"ps_rx", 33, 2, 34, {"Power", "Save", "RX"}, HELP + 4, A::STEP, "ps_rx", A::NONE, false, grid_ps_rx,
     print_ps_rx},
    {"ps_tx", 35, 4, 36, {"", "", " TX"}, HELP + 5, A::STEP, "ps_tx", A::NONE, false, grid_ps_tx, print_ps_tx},
    {"type", 39, 6, 39, {"", "SUB AUDIO", "Type"}, HELP + 6, A::STEP, "type", A::NONE, false, grid_type, print_type},
    {"decode", 45, 6, 45, {"", "", " Dec"}, HELP + 7, A::TONE_LIST, nullptr, A::NONE, true, grid_tone<true>,
     print_tone<true>},
    {"encode", 51, 6, 51, {"", "", " Enc"}, HELP + 8, A::TONE_LIST, nullptr, A::NONE, true, grid_tone<false>,
     print_tone<false>},
    {"x", 57, 2, 57, {"Power", "", "X"}, HELP + 9, A::STEP, "x", A::NONE, false, grid_tick<&Channel::x_flag>,
     print_mark<&Channel::x_flag>},
    {"power", 59, 2, 59, {"", "H", "L"}, HELP + 10, A::STEP, "power", A::NONE, false,
     grid_listed<&Channel::power_low, power_list, 1>, print_listed<&Channel::power_low, power_list>},
    {"low_level", 61, 3, 61, {"", "", "LO"}, HELP + 11, A::STEP, "low_level", A::NONE, false,
     grid_listed<&Channel::low_level, low_list, 2>, print_listed<&Channel::low_level, low_list>},
    {"scan_list", 64, 2, 64, {"", "S", "C"}, HELP + 12, A::STEP, "scan_list", A::NONE, false,
     grid_listed<&Channel::scan_list, scan_list, 1>, print_lead_listed<&Channel::scan_list, scan_list>},
    {"tot", 66, 4, 67, {"", "", "TOT"}, HELP + 13, A::STEP, "tot", A::NONE, false, grid_lead_tick<&Channel::tot>,
     print_mark<&Channel::tot>},
    {"lockout", 70, 5, 70, {"", "Lock", "Out"}, HELP + 14, A::STEP, "lockout", A::NONE, false,
     grid_listed<&Channel::lockout, lock_list, 4>, print_listed<&Channel::lockout, lock_list>},
    {"ani", 75, 2, 75, {"A", "N", "I"}, HELP + 15, A::STEP, "ani", A::NONE, false, grid_tick<&Channel::ani>,
     print_mark<&Channel::ani>},
    {"code", 77, 2, 77, {"P", "A", "G"}, HELP + 16, A::NEXT_CODE, nullptr, A::NONE, false, grid_code, print_code},
};

// The code column's header in the two-tone form.
constexpr const char* two_tone_head[3] = {"2", "T", "N"};

}  // namespace

std::span<const ChannelColumn> channel_columns() { return columns; }

std::string channel_line(const Channel& c, int number) {
  std::string line;
  for (const ChannelColumn& col : columns) {
    std::string piece = col.grid(c, number);
    piece.resize(static_cast<std::size_t>(col.width), ' ');
    line += piece;
  }
  return line;
}

std::string channel_header(int row, bool two_tone) {
  std::string out(CHANNEL_LINE_WIDTH + 1, ' ');
  if (row < 0 || row > 2) return out;
  for (int i = 0; i < CHANNEL_COLUMNS; ++i) {
    const ChannelColumn& col = columns[i];
    const char* head = two_tone && i == CHANNEL_COLUMNS - 1 ? two_tone_head[row] : col.head[row];
    const std::size_t n = std::min(std::strlen(head), out.size() - static_cast<std::size_t>(col.at));
    for (std::size_t k = 0; k < n; ++k)
      if (head[k] != ' ') out[static_cast<std::size_t>(col.at) + k] = head[k];
  }
  return out;
}

std::string channel_print_line(const Channel& c, int number) {
  std::string line;
  for (const ChannelColumn& col : columns) line += col.print(c, number);
  return line;
}

int column_at(int cell) {
  int q = 0;
  while (q < CHANNEL_COLUMNS - 1 && cell >= columns[q + 1].cursor) ++q;
  return q;
}
