// Frequencies and tags as the channel grid takes them, for the channel
// settings and the CSV import.
#pragma once

#include <string>

class Channel;

namespace k52 {

// Inside the band of the hardware parameters.
bool in_band(double mhz);
// "134 to 174 MHz (VHF)".
std::string band_text();
// "on the 5 kHz or the 6.25 kHz step grid".
std::string grid_text();
// As the grid shows it: "146.52000".
std::string frequency_text(double mhz);

// Stores a frequency as an edit in the grid does: on the receive column the
// transmit frequency follows (receive + the Default Split); the step grid,
// the clock shifts and the fine-tuning data follow from the frequencies.
void set_frequency(Channel& c, double mhz, bool receive);

// The tag code's characters: digits, A-Z and " ()+-=*/[\]:_"; lower case
// taken as upper case. false when `text` has another character or more
// than eight.
bool tag_text(const std::string& text, std::string& tag);
std::string tag_chars_text();

}  // namespace k52
