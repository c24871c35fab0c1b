// What the shared files of the platform layer ask of the system they run
// on; each system's folder has its own os.h.
#pragma once

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

namespace platform {

// The characters that end a directory's name in a path.
inline constexpr const char* PATH_SEPARATORS = "/";

// The local time of day at `when`; false when the system cannot tell.
inline bool local_tm(std::time_t when, std::tm& out) { return localtime_r(&when, &out) != nullptr; }

// Sleeps until the time has come (never less).
inline void sleep_until(std::chrono::steady_clock::time_point until) {
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now())
    std::this_thread::sleep_for(until - now);
}

// The system's text for an error number, first letter small ("no such file
// or directory").
std::string system_error_text(int cause);

// What this user has to do to open the serial port at path after a refusal
// ("" when nothing helps).
std::string serial_permission_hint(const std::string& path);

// Waits at most ms for the descriptor to have something to read (or to hang
// up): true when it has.
bool wait_fd_readable(int fd, int ms);

}  // namespace platform
