// The file operations of Windows, for the atomic writer: the new file is
// written through to the disk and takes its place with MoveFileExW, which
// replaces a link by that name rather than what it leads to.

// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>

#include "os.h"
#include "platform/atomic_write.h"

namespace platform {

namespace {

constexpr unsigned LINK = 0120000, REGULAR = 0100000, DIRECTORY = 0040000, DEVICE = 0020000;

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The final name a name leads to, without the \\?\ the system puts before it.
int final_name(const std::string& path, std::string& out) {
  HANDLE h = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_errno();
  std::wstring buf(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
  }
  const int err = n == 0 ? last_errno() : 0;
  CloseHandle(h);
  if (err) return err;
  buf.resize(n);
  if (buf.rfind(L"\\\\?\\UNC\\", 0) == 0)
    buf = L"\\\\" + buf.substr(8);
  else if (buf.rfind(L"\\\\?\\", 0) == 0)
    buf = buf.substr(4);
  out = narrow(buf);
  return 0;
}

}  // namespace

int FileOps::lstat_mode(const std::string& path, unsigned& mode) {
  const DWORD a = GetFileAttributesW(wide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return last_errno();
  if (a & FILE_ATTRIBUTE_REPARSE_POINT)
    mode = LINK | 0777;
  else if (a & FILE_ATTRIBUTE_DIRECTORY)
    mode = DIRECTORY | 0755;
  else if (a & FILE_ATTRIBUTE_DEVICE)
    mode = DEVICE | 0666;
  else
    mode = REGULAR | ((a & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666);
  return 0;
}

int FileOps::read_link(const std::string& path, std::string& target) { return final_name(path, target); }

int FileOps::create_temp(const std::string& prefix, std::string& path, int& handle) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08lx",
                  (GetTickCount() * 2654435761UL + GetCurrentProcessId() + attempt) & 0xFFFFFFFFUL);
    const std::string name = prefix + suffix;
    HANDLE h = CreateFileW(wide(name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD e = GetLastError();
      if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) continue;
      return errno_of(e);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
    if (fd < 0) {
      CloseHandle(h);
      DeleteFileW(wide(name).c_str());
      return EMFILE;
    }
    path = name;
    handle = fd;
    return 0;
  }
  return EEXIST;
}

int FileOps::write(int handle, const unsigned char* data, std::size_t size, std::size_t& written) {
  DWORD n = 0;
  const DWORD want = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
  if (!WriteFile(handle_of(handle), data, want, &n, nullptr)) return last_errno();
  written = n;
  return 0;
}

// Windows keeps no permission bits; the new file is shown as a normal one
// (not hidden) once written.
int FileOps::set_mode(int handle, unsigned mode) {
  FILE_BASIC_INFO info{};
  info.FileAttributes = (mode & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  return SetFileInformationByHandle(handle_of(handle), FileBasicInfo, &info, sizeof info) ? 0 : last_errno();
}

int FileOps::sync(int handle) { return FlushFileBuffers(handle_of(handle)) ? 0 : last_errno(); }

int FileOps::close(int handle) { return _close(handle) == 0 ? 0 : EIO; }

int FileOps::rename(const std::string& from, const std::string& to) {
  return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : last_errno();
}

int FileOps::rename_new(const std::string& from, const std::string& to) {
  return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : last_errno();
}

int FileOps::remove(const std::string& path) { return DeleteFileW(wide(path).c_str()) ? 0 : last_errno(); }

// MOVEFILE_WRITE_THROUGH has put the rename on the disk already.
int FileOps::sync_dir(const std::string&) { return 0; }

unsigned FileOps::new_file_mode() { return 0666u; }

int FileOps::may_write(const std::string& path) {
  const DWORD a = GetFileAttributesW(wide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return last_errno();
  if (a & FILE_ATTRIBUTE_READONLY) return EACCES;
  HANDLE h = CreateFileW(wide(path).c_str(), FILE_WRITE_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION ? 0 : last_errno();
  CloseHandle(h);
  return 0;
}

FileOps& system_file_ops() {
  static FileOps ops;
  return ops;
}

int write_output(const std::string& path, const unsigned char* data, std::size_t size) {
  if (path.empty()) return write_file_atomic(path, data, size);
  // A device (NUL, CON, a pipe's name) is written as it is; a disk file,
  // or a new name, is replaced whole.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_DISK) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return write_file_atomic(path, data, size);
  }
  int err = 0;
  for (std::size_t done = 0; done < size && !err;) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(size - done < (1u << 30) ? size - done : (1u << 30));
    if (!WriteFile(h, data + done, want, &n, nullptr))
      err = last_errno();
    else if (n == 0)
      err = EIO;
    done += n;
  }
  CloseHandle(h);
  return err;
}

}  // namespace platform
