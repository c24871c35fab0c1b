// Writing a whole file so that a failure halfway never leaves it damaged:
// the bytes go to a new file beside it, reach the disk, and only then take
// the old file's place in one rename. Readers see the old file or the new
// one, never a mixture, and a full disk leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The file operations the writer uses, one call each, so that a test can
// make any of them fail. Every operation returns 0 or an errno value.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // Mode bits (permissions and type, as st_mode) of the file by that name,
  // without following a symbolic link.
  virtual int lstat_mode(const std::string& path, unsigned& mode);
  // The text of a symbolic link.
  virtual int read_link(const std::string& path, std::string& target);
  // Creates a new file that did not exist, readable and writable only by
  // the owner, named `prefix` plus a unique suffix; `path` gets the name.
  virtual int create_temp(const std::string& prefix, std::string& path, int& handle);
  // Writes up to `size` bytes; `written` gets how many went.
  virtual int write(int handle, const unsigned char* data, std::size_t size, std::size_t& written);
  virtual int set_mode(int handle, unsigned mode);  // permission bits
  virtual int sync(int handle);                     // to the disk
  virtual int close(int handle);
  virtual int rename(const std::string& from, const std::string& to);
  // Gives the file `from` the name `to` only when nothing has that name yet
  // (checked and done in one step): EEXIST otherwise, and `from` stays.
  virtual int rename_new(const std::string& from, const std::string& to);
  virtual int remove(const std::string& path);
  // Puts the directory's own entry list on the disk (after a rename).
  virtual int sync_dir(const std::string& dir);
  // The permission bits a new file gets (0666 less the umask).
  virtual unsigned new_file_mode();
  // 0 when this process may write to the existing file, else an errno.
  virtual int may_write(const std::string& path);
};

// The operations of the system itself.
FileOps& system_file_ops();

// Replaces the file at `path` with `size` bytes from `data`. A symbolic link
// is followed to the file it names, which is replaced in its own directory;
// an existing file keeps its permission bits. Returns 0 on success, else an
// errno value (ENOSPC, EACCES, ...), and then the old file is unchanged and
// no temporary file is left behind.
// An existing file that this process may not write to (read-only to it) is
// not replaced either: EACCES.
[[nodiscard]] int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size,
                                    FileOps& ops = system_file_ops());

// What a write does with a name that is already there.
enum class WriteRule {
  // Files the user names (data files): a symbolic link is followed to the
  // file it names, which is replaced.
  FOLLOW_LINK,
  // Files the program writes on its own (TQ58.CFG, the help index): a
  // symbolic link by that name is never written through; ELOOP, and the
  // link and whatever it names stay as they were.
  NO_LINK,
  // A file that must be new (a copy kept under a name of its own): EEXIST
  // when anything has that name, a link or a dangling link too, also one
  // made while the bytes were being written.
  NEW_FILE,
};

// Where a write that failed gave up: before a byte was written (the file
// could not be created: a directory without write permission, a name that
// is a directory or a device) or while writing and putting it in place.
enum class WriteStep { OPEN, WRITE };
[[nodiscard]] int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size,
                                    WriteStep& failed, FileOps& ops = system_file_ops());
// The same under a rule for the name; the two above follow links.
[[nodiscard]] int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size,
                                    WriteRule rule, WriteStep& failed, FileOps& ops = system_file_ops());
[[nodiscard]] int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size,
                                    WriteRule rule, FileOps& ops = system_file_ops());

// Puts `size` bytes from `data` into a new file at `path`, whole or not at
// all: written beside it and put on the disk as above, then given the name
// in one step that fails when anything has it. EEXIST then, also for a name
// taken while the bytes were being written and for a symbolic link, which
// is never written through; what has the name stays as it was. The file
// gets the permissions of a new file. Returns 0 or an errno value; no
// temporary file is left behind.
[[nodiscard]] int write_new_file(const std::string& path, const unsigned char* data, std::size_t size,
                                 FileOps& ops = system_file_ops());

// Writes `size` bytes to an output the user names on a command line: a
// plain file (or a new name) is replaced as write_file_atomic does; what
// cannot be replaced but can be written (a device such as /dev/null, a
// FIFO, a terminal, /dev/stdout when that is a pipe) is opened and written
// directly, as a shell's redirection does. Returns 0 or an errno value.
[[nodiscard]] int write_output(const std::string& path, const unsigned char* data, std::size_t size);

}  // namespace platform
