// Files, Printout: the settings as a plain-text report for the dealer's
// customer, written from the parameter objects section by section and sent
// to the printer LPT1 or LPT2 (the lpt1/lpt2 settings: a command that gets
// the report on its standard input, or a file it is appended to).
#pragma once

#include <string>

namespace platform {
class Printer;
}
class Channel;
class SignalParams;

// Asks "Set up printer", then prints on the printer `lpt` chooses. A printer
// that cannot be reached or written raises the critical-error box: Retry
// prints the whole report again, Cancel ends the printout.
void printout();
// The same on a printer of the caller's (tests).
void printout(platform::Printer& printer);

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
