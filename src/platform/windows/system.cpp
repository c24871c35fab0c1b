/*
 * Answers questions about files, folders and drives, and sets a few process-wide modes, through
 * the Win32 API. Paths arrive as narrow strings, pass through wide() on the way to the system and
 * come back through narrow(). Questions about existence, kind, size and time share one attribute
 * lookup, while the two identity checks open handles and compare what the system reports for them.
 * Failure comes back in the return value: an empty string, false, -1 or an errno number, depending
 * on the function.
 */
#include "platform/system.h"

// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "os.h"

namespace platform {

namespace {

// An empty path is refused before the system is asked, so the callers built on this treat "" as a
// missing file.
bool attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& a) {
  return !path.empty() && GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &a);
}

bool is_reparse(DWORD attr) { return (attr & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// A handle that reads what a name leads to, a directory as well.
HANDLE open_to_look(const std::string& path) {
  // Access 0 asks for neither read nor write rights, and full sharing keeps the open from clashing
  // with other users of the file. Without FILE_FLAG_BACKUP_SEMANTICS a directory could not be
  // opened.
  return CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

void binary_stream(std::FILE* stream) {
  // Text still buffered has to leave under the old mode, so the flush comes before the switch.
  std::fflush(stream);
  _setmode(_fileno(stream), _O_BINARY);
}

std::string current_dir() {
  // With size 0 the call returns the length needed including the terminator; the second call
  // returns it without. For "C:\tq" n is 6 and got is 5. A got of n or more means the directory
  // changed to a longer one in between.
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::wstring buf(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, buf.data());
  if (got == 0 || got >= n) return {};
  buf.resize(got);
  return narrow(buf);
}

bool set_current_dir(const std::string& path) { return !path.empty() && SetCurrentDirectoryW(wide(path).c_str()); }

std::string executable_dir() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means the name was cut, so the buffer doubles (260, 520,
    // ...) until there is room to spare.
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  const std::string path = narrow(buf);
  // The separator itself is dropped: "C:\tq\a.exe" gives "C:\tq".
  const std::size_t sep = path.find_last_of(PATH_SEPARATORS);
  return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

// The data files and the help text are shipped beside the programs.
std::string data_dir() { return executable_dir(); }

// Creates each longer prefix of the path in turn: "C:\a\b" skips "C:", then makes "C:\a" and
// "C:\a\b". The second parameter has no effect here. Returns 0 or an errno number.
int make_directories(const std::string& path, unsigned) {
  if (path.empty()) return ENOENT;
  std::size_t at = 0;
  for (;;) {
    // Starting one past the last hit keeps the walk moving, and it also steps over a separator at
    // index 0.
    at = path.find_first_of(PATH_SEPARATORS, at + 1);
    const std::string part = path.substr(0, at);
    // "C:" and "\\server\share" are no directories to make.
    const bool root = part.size() == 2 && part[1] == ':';
    if (!part.empty() && !root && !CreateDirectoryW(wide(part).c_str(), nullptr)) {
      const DWORD e = GetLastError();
      // A parent that exists or may not be written to need not stop the walk, since the deeper
      // parts can still succeed. The closing is_directory() test decides the result.
      if (e != ERROR_ALREADY_EXISTS && e != ERROR_ACCESS_DENIED) return errno_of(e);
    }
    if (at == std::string::npos) break;
  }
  return is_directory(path) ? 0 : ENOTDIR;
}

// Two names are the same file when volume serial number and both halves of the file index agree.
// Both handles stay open during the comparison, because an index is dependable only while its file
// is open. A name that cannot be opened makes the answer false.
bool same_file(const std::string& a, const std::string& b) {
  HANDLE ha = open_to_look(a);
  if (ha == INVALID_HANDLE_VALUE) return false;
  HANDLE hb = open_to_look(b);
  bool same = false;
  if (hb != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    same = GetFileInformationByHandle(ha, &ia) && GetFileInformationByHandle(hb, &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
    CloseHandle(hb);
  }
  CloseHandle(ha);
  return same;
}

bool is_standard_input(const std::string& path) {
  HANDLE h = open_to_look(path);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  // The standard input handle belongs to the process, so only h is closed below. If either handle
  // yields no file information, the answer is false.
  const bool same = GetFileInformationByHandle(h, &a) &&
                    GetFileInformationByHandle(GetStdHandle(STD_INPUT_HANDLE), &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                    a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(h);
  return same;
}

// Windows has no file-size limit that ends a program: a write past what
// the disk takes fails by itself.
void writes_fail_past_size_limit() {}

// A write to a pipe whose reader went fails by itself here.
void writes_fail_on_closed_pipe() {}

std::vector<std::string> drives() {
  std::vector<std::string> out;
  // Bit 0 stands for A:, bit 1 for B: and so on, so a mask of 12 (bits 2 and 3) gives "C:" and
  // "D:".
  const DWORD present = GetLogicalDrives();
  for (int d = 0; d < 26; ++d)
    if (present & (1u << d)) out.push_back(std::string(1, static_cast<char>('A' + d)) + ":");
  return out;
}

// "C:name" is not absolute, as it depends on the current directory of that drive; "C:\name" and a
// path with a leading separator are.
bool is_absolute_path(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\'));
}

std::size_t last_path_separator(const std::string& path) { return path.find_last_of(PATH_SEPARATORS); }

bool file_exists(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  return attributes(path, a);
}

bool is_directory(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  return attributes(path, a) && (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Any reparse point counts, so a junction answers true as well.
bool is_symlink(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  return attributes(path, a) && is_reparse(a.dwFileAttributes);
}

std::int64_t file_size(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  // Directories share the -1 of a missing file, which keeps 0 for a file that is really empty.
  if (!attributes(path, a) || (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
  // The high half is widened before the shift; high 1 and low 0 give 4294967296.
  return (static_cast<std::int64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

bool file_mtime(const std::string& path, std::int64_t& ns) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!attributes(path, a)) return false;
  ns = filetime_ns(a.ftLastWriteTime.dwLowDateTime, a.ftLastWriteTime.dwHighDateTime);
  return true;
}

// Appends to out without clearing it. An empty path leaves the pattern "*", which lists the
// current directory.
bool list_dir(const std::string& path, std::vector<DirEntry>& out) {
  std::string prefix = path.empty() ? "" : path;
  if (!prefix.empty() && prefix.find_last_of(PATH_SEPARATORS) != prefix.size() - 1) prefix += "\\";
  WIN32_FIND_DATAW f;
  HANDLE h = FindFirstFileExW(wide(prefix + "*").c_str(), FindExInfoBasic, &f, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = narrow(f.cFileName);
    // In a do-while loop continue goes to the condition, so the next entry is still fetched. ".."
    // is kept in the list.
    if (name == ".") continue;
    DirEntry de;
    de.name = name;
    de.is_dir = (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    de.size = de.is_dir ? 0 : (static_cast<std::int64_t>(f.nFileSizeHigh) << 32) | f.nFileSizeLow;
    // Nanoseconds are cut to whole seconds here, unlike in file_mtime().
    de.mtime = filetime_ns(f.ftLastWriteTime.dwLowDateTime, f.ftLastWriteTime.dwHighDateTime) / 1000000000;
    out.push_back(de);
  } while (FindNextFileW(h, &f));
  FindClose(h);
  return true;
}

}  // namespace platform
