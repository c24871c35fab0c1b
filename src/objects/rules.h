// The rules between the objects: a change to one object that others must
// follow, and the facts of one object that the others and both front ends
// need. The pages, the channel grid, the link and k52 all call these.
#pragma once

#include <string>
#include <string_view>

class Channel;

// ------------------------------------------------------------- band

// A band change: the new band's defaults (Hardware::set_defaults, the
// Default Split included) and every channel on the band's default frequency
// (Channels::zero_freqs(band, 0)).
void band_changed(int band);
// The rule of the band setting (old: the band before).
void band_rule(int old);

// The largest reference oscillator frequency the radio can take for the
// spacing in force: the image keeps 13 bits of the step-1 divider, 8191
// steps of step 1 (40.955 MHz with 5 kHz).
double ref_xtal_max();
// Two reference frequencies pack the same dividers.
bool same_reference(double a, double b);

// ------------------------------------------------------ memory size

// The memory size changed: every channel of the new size in group 1
// (Channels::allocate_all), then, for an extended radio,
// Channels::zero_freqs(band, 1); a home channel past the channels now
// allocated becomes 1.
void memory_changed();
// The rule of Extend EEPROM: mem_size follows the option object, then the
// channels follow the memory size as above.
void extend_eeprom_rule(int old);

// ---------------------------------------------------------- Sub CPU

// Resets for the signalling form of subcpu: the ten paging code entries to
// "---" (first byte 0 in the two-tone form, subcpu 1) and, unless subcpu is
// 2, every group flag "ZEK" to 0.
void subcpu_changed(int subcpu);
// The rule of Sub CPU, for a change from old to the value held now, one rule
// for the page (which steps No, 2Tone, KR-Trunk, No) and the command line
// (which may step anywhere): entering 2Tone or KR-Trunk, or leaving 2Tone,
// resets the codes for the new form (subcpu_changed); KR-Trunk to No keeps
// the paging codes and the flags, as the form stays. cpu_chg is set when the
// form changes between paging and two-tone codes (the screen is rebuilt).
void subcpu_rule(int old);

// -------------------------------------------------------- signalling

// A paging-form code of three digit characters, or "---": true when the
// text is one (a shorter code is not: the radio's two bytes hold no other
// length).
bool page_code_fits(const char* text);
// Stores code i (0-9); an emptied code loses its DEC flag.
void put_page_code(int i, const char* text);
// The rule of the two-tone format: codes of one format mean nothing in the
// other, so every code loses its group.
void tone_format_rule(int old);
// The paging or two-tone code k (1-10) is defined, so a channel may use it.
bool code_defined(int k);

// ----------------------------------------------------------- channels

// Stores a channel's receive or transmit frequency as the channel grid
// takes a typed one: put in the band and on the nearer step grid
// (check_freq), the clock shift flags set; on the receive column the
// transmit frequency follows at the Default Split; the fine-tuning data
// follow the transmit frequency.
void set_channel_frequency(Channel& c, double mhz, bool receive);

// The frequency of either step grid nearest to mhz (the higher one of two
// as near), for a frequency another program gives: the grid's own rule
// (check_freq) moves a typed one up instead.
double nearest_grid_frequency(double mhz);

// Inside the band of the hardware parameters.
bool in_band(double mhz);
// "134 to 174 MHz (VHF)".
std::string band_text();
// "on the 5 kHz or the 6.25 kHz step grid".
std::string grid_text();
// As the grid shows it: "146.52000".
std::string frequency_text(double mhz);

// The tag code's characters: digits, A-Z and " ()+-=*/[\]:_"; lower case
// taken as upper case. false when `text` has another character or more
// than eight.
bool tag_text(std::string_view text, std::string& tag);
std::string tag_chars_text();

// The entry of the CTCSS table (type 1: the tone in Hz, "100", "100.0") or
// of the DCS table (type 2: "023", "23") a text names; 0 for "Off", -1 for
// none.
int tone_index(int type, std::string_view text);

// ------------------------------------------------------------- groups

// total_chans and Channels::left from the group counts.
void recount_groups();
// Flag f (0 none, 1 "PRI", 2 "ZEK") for group g (0-8): "ZEK" only with the
// trunk board; a group without channels has no flag.
bool group_flag_allowed(int g, int f);

// The allocation page asks for k channels in group g (0-8): the group's own
// channels go back to the pool and k (at most 102) are taken from it; when
// the pool holds fewer, false ("Too many channels") and the count stays. The
// last allocated channel stays: a table left with none keeps one in g. A
// group without channels has no flag.
bool allocate_group(int g, int k);
// Group g's flag after the current one, as the allocation page steps it:
// none, "PRI", "ZEK" (only with the trunk board), none again.
int next_group_flag(int g);
// The allocation is done: total_chans from the counts, and a home channel
// past them goes back to channel 1.
void allocation_done();
