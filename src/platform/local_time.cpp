// The local time in the forms the logs, the history and the printout show.
#include <cstdio>
#include <ctime>

#include "os.h"
#include "platform/system.h"

namespace platform {

namespace {

// A time as local date and time in the layout of `format`, which takes
// year, month, day, hour, minute and second; `offset` then adds the offset
// from UTC ("+01:00"). "" when the system cannot tell the local time.
std::string local_text(std::time_t when, const char* format, bool offset = false) {
  std::tm t{};
  if (!local_tm(when, t)) return "";
  char b[96];
  std::snprintf(b, sizeof b, format, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  std::string text = b;
  if (offset) {
    const int off = utc_offset_minutes(when, t) % (24 * 60);  // minutes east of UTC
    const int abs_off = off < 0 ? -off : off;
    std::snprintf(b, sizeof b, "%c%02d:%02d", off < 0 ? '-' : '+', abs_off / 60, abs_off % 60);
    text += b;
  }
  return text;
}

}  // namespace

std::string local_timestamp() {
  const std::string text = local_text(std::time(nullptr), "%04d%02d%02d-%02d%02d%02d");
  return text.empty() ? "00000000-000000" : text;
}

std::string local_time_iso() { return local_text(std::time(nullptr), "%04d-%02d-%02dT%02d:%02d:%02d", true); }

std::string local_date_time(std::int64_t seconds) {
  return local_text(static_cast<std::time_t>(seconds), "%04d-%02d-%02d %02d:%02d:%02d");
}

}  // namespace platform
