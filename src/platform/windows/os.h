// What the shared files of the platform layer ask of the system they run
// on, and what the Windows files share among themselves.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// The characters that end a directory's name in a path.
inline constexpr const char* PATH_SEPARATORS = "/\\";

// The local time of day at `when`; false when the system cannot tell.
inline bool local_tm(std::time_t when, std::tm& out) { return localtime_s(&out, &when) == 0; }

// Sleeps until the time has come, never less and, where the system has a
// wait finer than its timer's ticks (a timer of high resolution; Wine's
// sleep), by some tens of microseconds more: the end of a pause is spent
// at the processor.
void sleep_until(std::chrono::steady_clock::time_point until);

// Minutes east of UTC of the local time `local` at `when`.
int utc_offset_minutes(std::time_t when, const std::tm& local);

// The system's text for an error number, first letter small.
std::string system_error_text(int cause);

// What this user has to do to open the serial port at path after a refusal
// ("" when nothing helps).
std::string serial_permission_hint(const std::string& path);

// Waits at most ms for the descriptor to have something to read: true when
// it has. Windows' ports have no descriptor to wait on: this only waits.
bool wait_fd_readable(int fd, int ms);

// ---- among the Windows files ----

// UTF-8 inside the program, UTF-16 at the Windows API.
std::wstring wide(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// The errno value for a Windows error code (GetLastError()), so that every
// layer above sees the error numbers it knows.
int errno_of(unsigned long win_error);
// The same for the last error of this thread.
int last_errno();

// Nanoseconds since 1970 of a FILETIME given as its two halves.
std::int64_t filetime_ns(unsigned long low, unsigned long high);

}  // namespace platform
