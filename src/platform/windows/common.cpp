// Text and error numbers at the Windows API.
#include <windows.h>

#include <algorithm>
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

namespace {

using steady = std::chrono::steady_clock;

// Windows 10 1803 and later; MinGW's headers do not have it yet.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// ntdll's wait for a word to change (WaitOnAddress beneath), its time-out
// counted in 100 ns steps. Windows ends it on a tick of its timer; Wine,
// whose timers are whole milliseconds, waits just the time, and without
// first giving way to other threads as its sleeps do (on a busy machine a
// sleep of 300 us lasts some 4 ms there).
using WaitOnAddressFn = LONG(WINAPI*)(const volatile void* address, const void* compare, SIZE_T size,
                                      const LARGE_INTEGER* timeout);

std::int64_t us_between(steady::time_point from, steady::time_point to) {
  return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

// How one thread sleeps its pauses. Of the system's fine waits (a timer
// of high resolution, ntdll's wait for a word) it takes the one that comes
// back least late after a wait of a fraction of a millisecond, measured
// when the thread first pauses: what a system says of its timers is not
// to be trusted (Wine makes a "high resolution" timer of whole
// milliseconds). A pause is then slept but for how late that wait usually
// comes back, and the rest spent at the processor, so that it ends close
// after the time and never before it. Where no wait is fine enough, whole
// milliseconds of Sleep and the rest given way to other threads.
class Pacer {
 public:
  Pacer() {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_MODIFY_STATE | SYNCHRONIZE);
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"))
      wait_on_address_ =
          reinterpret_cast<WaitOnAddressFn>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "RtlWaitOnAddress")));
    std::int64_t least = FINE_US;
    if (timer_) choose(Way::TIMER, least);
    if (wait_on_address_) choose(Way::ADDRESS, least);
    guard_us_ = std::min(least, MAX_GUARD_US);
    if (way_ != Way::TIMER && timer_) {
      CloseHandle(timer_);
      timer_ = nullptr;
    }
  }
  ~Pacer() {
    if (timer_) CloseHandle(timer_);
  }
  Pacer(const Pacer&) = delete;
  Pacer& operator=(const Pacer&) = delete;

  void sleep_until(steady::time_point until) {
    for (auto now = steady::now(); now < until; now = steady::now()) {
      const std::int64_t left = us_between(now, until);
      if (way_ == Way::SLEEP) {
        if (left <= 1500) break;
        Sleep(static_cast<DWORD>((left - 500) / 1000));
        continue;
      }
      if (left <= guard_us_ + SPIN_US) break;
      const std::int64_t asked = left - guard_us_;
      if (!wait(way_, asked)) break;
      learn(us_between(now, steady::now()) - asked);
    }
    // The last stretch at the processor, giving way to other threads only
    // while there is time to spare: one given way to may keep it long.
    for (auto now = steady::now(); now < until; now = steady::now()) {
      if (us_between(now, until) > YIELD_US)
        SwitchToThread();
      else
        YieldProcessor();
    }
  }

 private:
  enum class Way { TIMER, ADDRESS, SLEEP };

  // A wait that comes back later than this after a short one is no finer
  // than Sleep with the timer at a millisecond.
  static constexpr std::int64_t FINE_US = 500;
  // The end of a pause left to the processor: how late the wait usually
  // comes back, at most this (a wait seldom later on a busy machine is not
  // worth the processor's time: its thread, once it has spun a while, is
  // the one the system puts off), and a little more.
  static constexpr std::int64_t MAX_GUARD_US = 250;
  static constexpr std::int64_t SPIN_US = 30;
  // Other threads are given way to only when more than this is left.
  static constexpr std::int64_t YIELD_US = 300;

  // Waits about us microseconds in the way given; false when it could not.
  bool wait(Way way, std::int64_t us) {
    LARGE_INTEGER due;
    due.QuadPart = -us * 10;  // relative, in 100 ns
    if (way == Way::TIMER)
      return SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) &&
             WaitForSingleObject(timer_, INFINITE) == WAIT_OBJECT_0;
    // A word no one changes: the wait ends at its time-out.
    return way == Way::ADDRESS && wait_on_address_(&word_, &same_, sizeof word_, &due) >= 0;
  }

  // Takes up `way` when its waits come back less late than `least`: the
  // middle one of a few short waits counts.
  void choose(Way way, std::int64_t& least) {
    constexpr int TRIES = 3;
    constexpr std::int64_t SHORT_US = 300;
    std::int64_t late[TRIES];
    for (std::int64_t& l : late) {
      const auto t0 = steady::now();
      if (!wait(way, SHORT_US)) return;
      l = us_between(t0, steady::now()) - SHORT_US;
    }
    std::sort(late, late + TRIES);
    if (late[TRIES / 2] < least) {
      way_ = way;
      least = std::max<std::int64_t>(late[TRIES / 2], 0);
    }
  }

  // Follows how late the waits usually come back.
  void learn(std::int64_t late) {
    late = std::clamp<std::int64_t>(late, 0, MAX_GUARD_US);
    guard_us_ += (late - guard_us_) / 8;
  }

  HANDLE timer_ = nullptr;
  WaitOnAddressFn wait_on_address_ = nullptr;
  volatile LONG word_ = 0;
  LONG same_ = 0;
  Way way_ = Way::SLEEP;
  std::int64_t guard_us_ = 0;
};

}  // namespace

void sleep_until(std::chrono::steady_clock::time_point until) {
  // One for each thread that paces bytes.
  thread_local Pacer pacer;
  pacer.sleep_until(until);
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
