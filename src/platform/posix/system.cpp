/*
 * Answers questions about files, directories and the process through direct POSIX calls. System
 * failures come back as an empty string, false, -1 or an errno value. data_dir builds on
 * executable_dir, and make_directories relies on is_directory for its final answer. The two signal
 * functions act on the whole process: after them a write reports an error where it would have
 * ended the program.
 */
#include "platform/system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace platform {

bool stdin_is_terminal() { return isatty(STDIN_FILENO) == 1; }

void binary_stream(std::FILE*) {}

std::string current_dir() {
  std::string buf(PATH_MAX, '\0');
  if (!getcwd(buf.data(), buf.size())) return {};
  // The buffer is PATH_MAX long, so the string is cut at the terminator getcwd wrote.
  buf.resize(buf.find('\0'));
  return buf;
}

bool set_current_dir(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string executable_dir() {
  std::string buf(PATH_MAX, '\0');
  // readlink writes no terminator; the length comes from n alone.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  buf.resize(static_cast<std::size_t>(n));
  const std::size_t slash = buf.rfind('/');
  // A program directly under the root has its slash at 0, and a length of 1 then keeps "/" rather
  // than nothing.
  return slash == std::string::npos ? std::string() : buf.substr(0, slash ? slash : 1);
}

std::string data_dir() {
  const std::string bin = executable_dir();
  return bin.empty() ? std::string() : bin + "/../share/tq58";
}

int make_directories(const std::string& path, unsigned mode) {
  if (path.empty()) return ENOENT;
  std::size_t at = 0;
  for (;;) {
    // Searching from at + 1 steps over a leading slash: "/a/b" makes "/a", then, with at at npos,
    // the whole "/a/b".
    at = path.find('/', at + 1);
    const std::string part = path.substr(0, at);
    // EEXIST also comes back when a plain file has the name, so the check after the loop decides
    // whether the path really is a directory.
    if (!part.empty() && ::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return errno;
    if (at == std::string::npos) break;
  }
  return is_directory(path) ? 0 : ENOTDIR;
}

// Inode numbers are unique only within one device, so both must match. stat follows links, so a
// link and its target count as the same file.
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool is_standard_input(const std::string& path) {
  struct stat sa, sb;
  return ::stat(path.c_str(), &sa) == 0 && ::fstat(STDIN_FILENO, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void writes_fail_past_size_limit() { ::signal(SIGXFSZ, SIG_IGN); }

void writes_fail_on_closed_pipe() { ::signal(SIGPIPE, SIG_IGN); }

std::vector<std::string> drives() { return {}; }

bool is_absolute_path(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::size_t last_path_separator(const std::string& path) { return path.rfind('/'); }

bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_symlink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::int64_t file_size(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

bool file_mtime(const std::string& path, std::int64_t& ns) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  // Widened before multiplying, so that a 32-bit time_t cannot overflow: 1 s and 500 ns give
  // 1000000500.
  ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// Appends to out without clearing it, in the order readdir gives; ".." is kept.
bool list_dir(const std::string& path, std::vector<DirEntry>& out) {
  DIR* d = opendir(path.empty() ? "." : path.c_str());
  if (!d) return false;
  std::string prefix = path.empty() ? "" : (path.back() == '/' ? path : path + "/");
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == ".") continue;
    struct stat st;
    if (stat((prefix + name).c_str(), &st) != 0) continue;  // gone, or a broken link
    DirEntry de;
    de.name = name;
    de.is_dir = S_ISDIR(st.st_mode);
    de.size = de.is_dir ? 0 : st.st_size;
    de.mtime = st.st_mtime;
    out.push_back(de);
  }
  closedir(d);
  return true;
}

}  // namespace platform
