#include "platform/spooler.h"

#include <cerrno>

namespace platform {
namespace {

// The Windows error codes the spooler answers with.
constexpr unsigned long W_FILE_NOT_FOUND = 2, W_ACCESS_DENIED = 5, W_NOT_READY = 21, W_OUT_OF_PAPER = 28,
                        W_HANDLE_DISK_FULL = 39, W_PRINTQ_FULL = 61, W_PRINT_CANCELLED = 63, W_DISK_FULL = 112,
                        W_INVALID_PRINTER_NAME = 1801, W_PRINTER_DELETED = 1905, W_SPOOLER_UNAVAILABLE = 1722,
                        W_SPOOL_FILE_NOT_FOUND = 3002;

}  // namespace

PrintStatus spooler_status(SpoolerStep step, unsigned long win_error, int fallback) {
  const bool writing = step == SpoolerStep::WRITE || step == SpoolerStep::END;
  const PrintError error = writing ? PrintError::WRITE_FAULT : PrintError::NOT_READY;
  switch (win_error) {
    case W_FILE_NOT_FOUND:
      // No default printer is set (or the spooler lost its spool file).
      if (step == SpoolerStep::FIND_DEFAULT) return {PrintError::NOT_READY, ENXIO};
      break;
    case W_INVALID_PRINTER_NAME:
    case W_PRINTER_DELETED:
    case W_SPOOLER_UNAVAILABLE:
    case W_NOT_READY:
      // The printer, or the spooler itself, is not there: not ready.
      return {PrintError::NOT_READY, ENXIO};
    case W_ACCESS_DENIED:
      return {error, EACCES};
    case W_OUT_OF_PAPER:
      return {error, EIO};
    case W_DISK_FULL:
    case W_HANDLE_DISK_FULL:
    case W_PRINTQ_FULL:
      // The spool file or the queue has no room for the report.
      return {PrintError::WRITE_FAULT, ENOSPC};
    case W_PRINT_CANCELLED:
    case W_SPOOL_FILE_NOT_FOUND:
      // The job was deleted from the queue while the report went out.
      return {PrintError::WRITE_FAULT, ECANCELED};
    case 0:
      // A step that failed without saying why (a write that took less).
      return {error, EIO};
    default:
      break;
  }
  return {error, fallback != 0 ? fallback : EIO};
}

}  // namespace platform
