#include "screens/printout.h"

#include <memory>
#include <string>

#include "dialogs/crit_err.h"
#include "files/prnt.h"
#include "platform/display.h"
#include "platform/printer.h"
#include "platform/terminal.h"
#include "state/globals.h"
#include "state/settings.h"
#include "ui/colors.h"
#include "ui/toolkit/zwindows.h"

namespace {

// Shows what was drawn so far: the notice stays up while the printer works.
void show_now() {
  if (!platform::has_terminal()) return;
  platform::Display& d = platform::display();
  platform::terminal().flush(d);
  d.clean();
}

// One attempt at the whole report.
platform::PrintStatus print_once(platform::Printer& printer, const std::string& destination, const std::string& bytes) {
  platform::PrintStatus st = printer.open(destination);
  if (!st.ok()) return st;
  st = printer.write(bytes);
  if (!st.ok()) {
    printer.close();
    return st;
  }
  return printer.close();
}

// The critical-error code the box shows for a printer's failure: a printer
// that cannot be reached (not opened, not started, or a command that did
// not take the report) is not ready; a failed write is a write fault.
int error_code(const platform::PrintStatus& st) {
  using platform::PrintError;
  const bool writing = st.error == PrintError::WRITE_FAULT;
  if (st.error != PrintError::COMMAND_FAILED) {
    const int code = crit_err_code(st.cause, writing);
    if (code >= 0) return code;
  }
  return writing ? CE_WRITE_FAULT : CE_NOT_READY;
}

}  // namespace

void printout(platform::Printer& printer) {
  {
    zDecision ask(8, 30, "Set up printer", warning_atr, 0);
    if (!ask.choice()) return;
  }
  zNotice notice(8, 25, warning_atr, "Printing ... please wait", 0);
  show_now();
  const std::string bytes = printer_bytes(report_text());
  const std::string& destination = settings().lpt[lpt != 0 ? 1 : 0];
  for (;;) {
    const platform::PrintStatus st = print_once(printer, destination, bytes);
    if (st.ok()) return;
    if (crit_err_raise(error_code(st)) != 1) {
      crit_err_flag = 0;
      return;
    }
  }
}

void printout() {
  const std::unique_ptr<platform::Printer> printer = platform::make_printer();
  printout(*printer);
}
