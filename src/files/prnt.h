// The printout: the settings as a plain-text report for the dealer's
// customer, written from the parameter objects section by section.
#pragma once

#include <string>

class Channel;
class SignalParams;

// The report, lines ending in "\n", pages in "\f".
std::string report_text();
// What the printer gets for a text: every "\n" as CR LF.
std::string printer_bytes(const std::string& text);

// Sections of the report, appended to out.
void print_params(std::string& out);    // heading to the key definitions
void print_channels(std::string& out);  // the channel groups
// One channel's columns, without its number and the line end.
void print_chdata(std::string& out, const Channel& ch);
// The signalling sections: ANI, DTMF, and the paging or two-tone codes.
void print_ani(std::string& out, const SignalParams& s);
void print_dtmf(std::string& out, const SignalParams& s);
void print_page(std::string& out, const SignalParams& s);
