// CHIRP's generic CSV layout, the one CHIRP writes for every radio and
// reads back: its columns in both generations (17 up to RPT2CALL, and 21
// since RxDtcsCode, CrossMode, Power and DVCODE came), a CHIRP channel
// fitted to what this radio can hold, and this radio's channels as CHIRP
// writes them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace k52 {

// The columns of the current layout, in CHIRP's order.
const std::vector<std::string>& chirp_columns();

// The header names CHIRP's columns (Location and Frequency at least).
bool is_chirp_header(const std::vector<std::string>& header);
// It names some of them, but not those two.
bool looks_like_chirp_header(const std::vector<std::string>& header);

// A whole number as CHIRP's reader takes one (a Location): white space
// around it, a sign, underscores between digits ("1_000"); false for
// another text or one past 10^15.
bool chirp_whole(std::string_view text, long& value);

// What fitting a row found, beside its own lines, for the summary.
struct ChirpTally {
  int watts = 0;              // rows whose power was given in watts
  int no_power = 0;           // rows with an empty Power
  int polarity_reversed = 0;  // rows with a DCS code reversed (R)
  // rows whose name was not ASCII while the system can only fold accents
  // (no ICU, as on a Windows without icu.dll)
  int folded_only = 0;
};

// One CHIRP row (its cells by column name) for channel n of the data file
// loaded: the channel settings' texts it gives, or false when the row
// cannot be a channel of this radio. Every value fitted or dropped adds a
// line to said, and a dropped row says why.
bool fit_chirp_row(const std::map<std::string, std::string>& cells, int n, std::map<std::string, std::string>& texts,
                   std::vector<std::string>& said, ChirpTally& tally);

// The lines the tally adds once after all rows.
std::vector<std::string> chirp_tally_lines(const ChirpTally& tally);

// The enabled channels of the groups as CHIRP's current layout, CR LF line ends.
std::string chirp_csv();

}  // namespace k52
