// Text and error numbers at the Windows API.
#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <chrono>

#include "os.h"

namespace platform {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

int errno_of(unsigned long win_error) {
  switch (win_error) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
      return EINVAL;
    case ERROR_NOT_READY:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
      return ENODEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_SEM_TIMEOUT:
      return ETIMEDOUT;
    default:
      return EIO;
  }
}

int last_errno() { return errno_of(GetLastError()); }

std::int64_t filetime_ns(unsigned long low, unsigned long high) {
  // 100 ns steps since 1601.
  const std::int64_t ticks = (static_cast<std::int64_t>(high) << 32) | low;
  constexpr std::int64_t TICKS_1601_TO_1970 = 116444736000000000LL;
  return (ticks - TICKS_1601_TO_1970) * 100;
}

// Windows 10 1803 and later; MinGW's headers do not have it yet.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

void sleep_until(std::chrono::steady_clock::time_point until) {
  using namespace std::chrono;
  // One timer for each thread that paces bytes; null where the system has
  // no timer of high resolution (before Windows 10 1803, Wine).
  thread_local HANDLE timer =
      CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_MODIFY_STATE | SYNCHRONIZE);
  for (auto now = steady_clock::now(); now < until; now = steady_clock::now()) {
    const auto left = duration_cast<microseconds>(until - now).count();
    if (timer) {
      LARGE_INTEGER due;
      due.QuadPart = -static_cast<LONGLONG>(left) * 10;  // relative, in 100 ns
      if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) && WaitForSingleObject(timer, INFINITE) == 0)
        continue;
    }
    // Whole milliseconds of sleep while more than one is left, the rest by
    // giving way to other threads.
    if (left > 1500)
      Sleep(static_cast<DWORD>((left - 500) / 1000));
    else
      SwitchToThread();
  }
}

int utc_offset_minutes(std::time_t when, const std::tm& local) {
  std::tm utc{};
  if (gmtime_s(&utc, &when) != 0) return 0;
  utc.tm_isdst = local.tm_isdst;
  std::tm here = local;
  return static_cast<int>(std::difftime(std::mktime(&here), std::mktime(&utc)) / 60);
}

std::string system_error_text(int cause) {
  std::string text = std::strerror(cause);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace platform
