// Device errors the user can mend (a disk full or gone, a read-only medium,
// a printer not ready): a box asks Retry or Cancel, and a cancelled error
// leaves its code in crit_err_flag for the operation's caller.
#pragma once

#include <cstdint>

// 0, or the code of the last critical error the user cancelled; the caller
// that tests it clears it.
extern std::int16_t crit_err_flag;

// The codes of the box's texts.
enum CritErrCode {
  CE_WRITE_PROTECTED = 0,
  CE_NO_SUCH_DRIVE = 1,
  CE_NOT_READY = 2,
  CE_DATA_ERROR = 4,
  CE_OUT_OF_PAPER = 9,
  CE_WRITE_FAULT = 10,
  CE_READ_FAULT = 11,
  CE_GENERAL_FAILURE = 12,
};

// The box of a critical error: 1 retry, 3 fail (crit_err_flag = code).
// drive is the drive letter, or 0 when there is none to show (always on
// this system); the device word is not used. A code above 12 shows as
// "General failure".
int crit_err_handler(int drive, int device, int code);

// The critical-error code (0..12, "Write protected".."General failure")
// for a system error number of a file or printer operation, or -1 when it
// is no device error (no such file, permission: plain messages). A medium
// that fails or is full is a "Write fault" while writing and a "Read fault"
// while reading.
int crit_err_code(int err, bool writing = true);

// Asks the installed handler (zCEHandler) about a code, no drive letter:
// 1 retry, 3 fail.
int crit_err_raise(int code);

// Runs op (which returns 0 or a system error number) until it succeeds or
// fails for a cause that is no device error, or the user cancels the box the
// installed handler shows (zCEHandler): the last error number, 0 on success.
template <class Op>
int crit_err_retry(bool writing, Op op) {
  for (;;) {
    const int err = op();
    if (err == 0) return 0;
    const int code = crit_err_code(err, writing);
    if (code < 0 || crit_err_raise(code) != 1) return err;
  }
}
