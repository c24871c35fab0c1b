// The file-system services the program needs: current directory, whether a
// file is there and how big, and the entries of a directory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The current working directory, "" when it cannot be told.
// Standard input is a terminal.
bool stdin_is_terminal();
// From now on the stream (stdin, stdout) carries bytes as they are: on
// Windows no CR before LF and no end at 1Ah; on POSIX systems it always does.
void binary_stream(std::FILE* stream);

std::string current_dir();
// Changes the current directory; false (and nothing changed) on failure.
bool set_current_dir(const std::string& path);

// The directory of the running program's own executable, "" when it cannot
// be told.
std::string executable_dir();
// Where the program's shipped read-only files are: share/tq58 beside the
// executable's bin/ directory (an install under any prefix, and the build
// tree, which is laid out the same way).
std::string data_dir();

// The path names a place from a root of the file system (/x; on Windows
// also C:\x and \\server\x), not from the current directory.
bool is_absolute_path(const std::string& path);
// Where the directory part of a path ends: the last separator ('/', on
// Windows also '\\'), npos when there is none.
std::size_t last_path_separator(const std::string& path);

bool file_exists(const std::string& path);  // anything by that name
// Both names lead to one and the same file (after symbolic links, also by
// hard links): false when either is not there.
bool same_file(const std::string& a, const std::string& b);
// The name leads to the file standard input reads (/dev/stdin, /dev/fd/0).
bool is_standard_input(const std::string& path);
bool is_directory(const std::string& path);
// The name itself is a symbolic link (to anything, or to nothing).
bool is_symlink(const std::string& path);
// Size in bytes of a regular file, -1 when there is none by that name.
std::int64_t file_size(const std::string& path);
// Time of the last change of a file's contents, in nanoseconds since 1970;
// false when there is no file by that name.
bool file_mtime(const std::string& path, std::int64_t& ns);
// Creates the directory and the missing ones above it, new ones with the
// permission bits `mode` less the umask. Returns 0 (also when it was there
// already) or an errno value.
int make_directories(const std::string& path, unsigned mode = 0777);
// The same with new directories readable only by the user; true when it
// exists afterwards.
inline bool make_dirs(const std::string& path) { return make_directories(path, 0700) == 0; }

// From now on a file written past the process's file-size limit (ulimit -f)
// makes that write fail with EFBIG ("File too large") instead of ending the
// program with SIGXFSZ, so that the writer can say so and clean up.
void writes_fail_past_size_limit();
// From now on a write to a pipe whose reader went fails with EPIPE instead
// of ending the program with SIGPIPE.
void writes_fail_on_closed_pipe();

// The local date and time as "YYYYMMDD-HHMMSS".
std::string local_timestamp();
// The same as ISO 8601 with the offset from UTC: "2026-12-23T09:15:30+01:00".
std::string local_time_iso();
// A time (seconds since 1970) as the local date and time "2026-12-23 09:15:30";
// "" when the system cannot tell it (a year past what it counts).
std::string local_date_time(std::int64_t seconds);

struct DirEntry {
  std::string name;
  bool is_dir = false;
  std::int64_t size = 0;   // bytes, 0 for directories
  std::int64_t mtime = 0;  // seconds since 1970
};

// The entries of a directory in no particular order: every name but "."
// ("..", when present, is listed like any directory). Entries that vanish
// while being read are left out. false when the directory cannot be read.
bool list_dir(const std::string& path, std::vector<DirEntry>& out);

// The drives a file dialog offers beside the directories ("C:", "D:"): the
// drive letters of Windows; none on a POSIX system, whose one tree has them
// all.
std::vector<std::string> drives();

}  // namespace platform
