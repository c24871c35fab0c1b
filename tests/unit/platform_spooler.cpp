// The Windows spooler's answers as the printout's status, and so as the
// words of the critical-error box.
#include <gtest/gtest.h>

#include <cerrno>

#include "dialogs/crit_err.h"
#include "platform/spooler.h"

using platform::PrintError;
using platform::SpoolerStep;

namespace {

// The code the critical-error box shows for a status, as the printout picks it.
int box_code(const platform::PrintStatus& st) {
  // The kind of error, not the cause, tells whether the printout was being opened or written.
  const bool writing = st.error == PrintError::WRITE_FAULT;
  // A negative code means that the cause has no box of its own; the general one for writing or
  // opening is used instead.
  const int code = crit_err_code(st.cause, writing);
  return code >= 0 ? code : writing ? CE_WRITE_FAULT : CE_NOT_READY;
}

// One answer of the spooler: the step that failed and its Windows error number go in, and the
// status and box expected for them come out.
struct Case {
  const char* what;
  SpoolerStep step;
  unsigned long win_error;
  PrintError error;
  int cause;
  int box;
};

// The step decides the kind of error and the number decides the cause. Number 5 gives EACCES both
// times, but as NOT_READY at START and as WRITE_FAULT at END.
const Case cases[] = {
    {"no default printer", SpoolerStep::FIND_DEFAULT, 2, PrintError::NOT_READY, ENXIO, CE_NOT_READY},
    {"the default printer was removed", SpoolerStep::OPEN, 1801, PrintError::NOT_READY, ENXIO, CE_NOT_READY},
    {"the spooler is not running", SpoolerStep::OPEN, 1722, PrintError::NOT_READY, ENXIO, CE_NOT_READY},
    {"no right to print", SpoolerStep::START, 5, PrintError::NOT_READY, EACCES, CE_NOT_READY},
    {"the spool file has no room", SpoolerStep::WRITE, 112, PrintError::WRITE_FAULT, ENOSPC, CE_WRITE_FAULT},
    {"the job was deleted while printing", SpoolerStep::WRITE, 63, PrintError::WRITE_FAULT, ECANCELED, CE_WRITE_FAULT},
    {"a write that took nothing", SpoolerStep::WRITE, 0, PrintError::WRITE_FAULT, EIO, CE_WRITE_FAULT},
    {"the job could not be ended", SpoolerStep::END, 5, PrintError::WRITE_FAULT, EACCES, CE_WRITE_FAULT},
    {"another error keeps the system's meaning", SpoolerStep::OPEN, 9999, PrintError::NOT_READY, ENODEV, CE_NOT_READY},
};

}  // namespace

TEST(Spooler, AnswersBecomeThePrintoutsStatus) {
  for (const auto& c : cases) {
    // ENODEV is the cause to use when the number has no mapping of its own, as 9999 shows in the
    // last row.
    const platform::PrintStatus st = platform::spooler_status(c.step, c.win_error, ENODEV);
    EXPECT_EQ(st.error, c.error) << c.what;
    EXPECT_EQ(st.cause, c.cause) << c.what;
    EXPECT_EQ(box_code(st), c.box) << c.what;
  }
}
