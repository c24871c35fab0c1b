// What the Windows print spooler's answers mean for the printout: the
// failure of each step as the program's printer status, so that the
// critical-error box says it in the same words as for any other printer.
// Plain numbers in, a status out: it builds everywhere and is tested on
// Linux as well as under Wine (whose spooler has no printer to show).
#pragma once

#include "platform/printer.h"

namespace platform {

// The steps of a printout through the spooler.
enum class SpoolerStep {
  FIND_DEFAULT,  // GetDefaultPrinterW
  OPEN,          // OpenPrinterW
  START,         // StartDocPrinterW, StartPagePrinter
  WRITE,         // WritePrinter
  END,           // EndPagePrinter, EndDocPrinter
};

// The status for a step that failed with the Windows error code win_error.
// A code the spooler does not give of its own takes fallback, the error
// number the system's own code stands for.
PrintStatus spooler_status(SpoolerStep step, unsigned long win_error, int fallback);

}  // namespace platform
