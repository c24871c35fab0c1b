// Files, Printout: the report sent to the printer LPT1 or LPT2 (the
// lpt1/lpt2 settings: a command that gets the report on its standard input,
// or a file it is appended to).
#pragma once

namespace platform {
class Printer;
}

// Asks "Set up printer", then prints on the printer `lpt` chooses. A printer
// that cannot be reached or written raises the critical-error box: Retry
// prints the whole report again, Cancel ends the printout.
void printout();
// The same on a printer of the caller's (tests).
void printout(platform::Printer& printer);
