// Stand-in for the critical-error box until the data-file work brings the
// real one (files/crit_err.h); same names and answers.
#pragma once

#include <cstdint>

extern std::int16_t crit_err_flag;

enum CritErrCode { CE_WRITE_PROTECTED = 0, CE_NOT_READY = 2, CE_WRITE_FAULT = 10, CE_GENERAL_FAILURE = 12 };

// 1 retry, 3 fail (crit_err_flag = code).
int crit_err_handler(int drive, int device, int code);
// The code for a system error number, -1 when it is no device error.
int crit_err_code(int err, bool writing = true);
