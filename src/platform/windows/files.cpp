// Reading a plain file and appending to a log shared by several programs.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "os.h"
#include "platform/append.h"
#include "platform/plain_file.h"

namespace platform {

namespace {

int write_all(HANDLE h, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
    if (!WriteFile(h, text.data() + done, chunk, &n, nullptr)) return last_errno();
    if (n == 0) return EIO;
    done += n;
  }
  return 0;
}

}  // namespace

PlainFile read_plain_file(const std::string& path, std::size_t limit) {
  // A device name (CON, COM1, NUL) is never opened: only a disk file is read.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND
               ? PlainFile::failed(PlainFile::MISSING)
               : PlainFile::failed(PlainFile::UNREADABLE, errno_of(e));
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(h);
    return PlainFile::failed(PlainFile::NOT_PLAIN);
  }
  PlainFile f;
  f.status = PlainFile::OK;
  f.device = info.dwVolumeSerialNumber;
  f.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  f.size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // A user's own files under Windows are guarded by their folders' access
  // lists, which a program cannot sum up in one flag: taken as the user's.
  f.others_may_write = false;
  f.bytes.resize(limit + 1);
  std::size_t got = 0;
  while (got < f.bytes.size()) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(f.bytes.size() - got, 1u << 30));
    if (!ReadFile(h, f.bytes.data() + got, want, &n, nullptr)) {
      const int err = last_errno();
      CloseHandle(h);
      PlainFile bad = PlainFile::failed(PlainFile::UNREADABLE, err);
      bad.opened = true;
      return bad;
    }
    if (n == 0) break;
    got += n;
  }
  CloseHandle(h);
  if (got > limit) {
    f.status = PlainFile::TOO_LARGE;
    got = limit;
  }
  f.bytes.resize(got);
  return f;
}

std::string error_text(int error) { return std::strerror(error); }

int append_locked(const std::string& path, const std::string& header, const std::string& text, bool follow_links) {
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  // Read and write, not append only: the last byte is looked at, and what a
  // full disk cut short is taken off again.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_errno();
  int err = 0;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) info.dwFileAttributes = 0;
  if (!follow_links && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    CloseHandle(h);
    return ELOOP;
  }
  const bool plain = GetFileType(h) == FILE_TYPE_DISK;
  OVERLAPPED whole{};
  // The whole file, as far as it may ever reach, for as long as this append
  // takes: records of two programs never mix.
  if (plain && !LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) err = last_errno();
  if (err == 0 && !plain) err = write_all(h, text);
  // The size under the lock: another writer may have put the header in
  // meanwhile. Whole lines only: what a full disk let through of them is
  // cut off again, so the next line does not go on after half of this one.
  LARGE_INTEGER size{};
  if (err == 0 && plain && !GetFileSizeEx(h, &size)) err = last_errno();
  if (err == 0 && plain) {
    std::string line = text;
    if (size.QuadPart == 0) {
      line = header + text;
    } else if (!text.empty()) {
      char last = '\n';
      DWORD got = 0;
      OVERLAPPED at{};
      const ULONGLONG before = static_cast<ULONGLONG>(size.QuadPart - 1);
      at.Offset = static_cast<DWORD>(before & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(before >> 32);
      if (!ReadFile(h, &last, 1, &got, &at) || got != 1) last = '\n';
      line = line_start_after(last, text) + text;
    }
    if (!SetFilePointerEx(h, size, nullptr, FILE_BEGIN)) err = last_errno();
    if (err == 0) err = write_all(h, line);
    if (err == 0 && !line.empty() && !FlushFileBuffers(h)) err = last_errno();
    if (err != 0 && SetFilePointerEx(h, size, nullptr, FILE_BEGIN)) SetEndOfFile(h);
  }
  if (plain) UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
  if (!CloseHandle(h) && err == 0) err = last_errno();
  return err;
}

}  // namespace platform
