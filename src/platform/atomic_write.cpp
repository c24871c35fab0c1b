#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace platform {

int FileOps::lstat_mode(const std::string& path, unsigned& mode) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno;
  mode = st.st_mode;
  return 0;
}

int FileOps::read_link(const std::string& path, std::string& target) {
  std::string buf(PATH_MAX, '\0');
  ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
  if (n < 0) return errno;
  if (static_cast<std::size_t>(n) >= buf.size()) return ENAMETOOLONG;
  buf.resize(static_cast<std::size_t>(n));
  target = buf;
  return 0;
}

int FileOps::create_temp(const std::string& prefix, std::string& path, int& handle) {
  std::string name = prefix + "XXXXXX";
  int fd = ::mkostemp(name.data(), O_CLOEXEC);  // O_EXCL, mode 0600
  if (fd < 0) return errno;
  path = name;
  handle = fd;
  return 0;
}

int FileOps::write(int handle, const unsigned char* data, std::size_t size, std::size_t& written) {
  ssize_t n;
  do n = ::write(handle, data, size);
  while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  written = static_cast<std::size_t>(n);
  return 0;
}

int FileOps::set_mode(int handle, unsigned mode) {
  return ::fchmod(handle, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int FileOps::sync(int handle) { return ::fsync(handle) == 0 ? 0 : errno; }

int FileOps::close(int handle) {
  // After a failed close the descriptor is gone all the same; never retry.
  return ::close(handle) == 0 ? 0 : errno;
}

int FileOps::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileOps::rename_new(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a second name that cannot replace
  // anything, then the temporary name goes.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP) return errno;
  // Nor hard links (a FAT stick): looked at, then renamed, the best there is.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from, to);
}

int FileOps::remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int FileOps::sync_dir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

unsigned FileOps::new_file_mode() {
  mode_t mask = ::umask(0);  // the only way to read it is to set it
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

int FileOps::may_write(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

FileOps& system_file_ops() {
  static FileOps ops;
  return ops;
}

namespace {

std::string dir_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the name of the file itself (which
// need not exist yet). `mode` gets its mode bits, 0 when there is none.
int resolve_target(FileOps& ops, std::string& path, unsigned& mode) {
  for (int hops = 0; hops < 40; ++hops) {
    mode = 0;
    int err = ops.lstat_mode(path, mode);
    if (err == ENOENT) {
      mode = 0;
      return 0;
    }
    if (err) return err;
    if (!S_ISLNK(mode)) return 0;
    std::string target;
    if ((err = ops.read_link(path, target))) return err;
    if (target.empty()) return ENOENT;
    path = target[0] == '/' ? target : dir_of(path) + "/" + target;
  }
  return ELOOP;
}

int write_all(FileOps& ops, int fd, const unsigned char* data, std::size_t size) {
  int err = 0;
  for (std::size_t done = 0; done < size && !err;) {
    std::size_t n = 0;
    err = ops.write(fd, data + done, size - done, n);
    if (!err && n == 0) err = EIO;  // no progress: give up rather than spin
    done += n;
  }
  return err;
}

// The bytes in a new file under a hidden name beside `target` (short enough
// for any file system), on the disk and closed; `temp` gets its name. On
// failure nothing is left behind.
int write_temp(FileOps& ops, const std::string& target, const unsigned char* data, std::size_t size, unsigned perm,
               WriteStep& failed, std::string& temp) {
  failed = WriteStep::OPEN;
  const std::string prefix = dir_of(target) + "/." + base_of(target).substr(0, 200) + ".";
  int fd = -1;
  if (int err = ops.create_temp(prefix, temp, fd)) return err;

  failed = WriteStep::WRITE;
  int err = write_all(ops, fd, data, size);
  if (!err) err = ops.set_mode(fd, perm);
  if (!err) err = ops.sync(fd);
  int close_err = ops.close(fd);
  if (!err) err = close_err;
  if (err) ops.remove(temp);
  return err;
}

// The name the bytes go to under the rule, and the mode bits of what is
// there now (0: nothing).
int find_target(FileOps& ops, WriteRule rule, std::string& target, unsigned& mode) {
  if (rule == WriteRule::FOLLOW_LINK) return resolve_target(ops, target, mode);
  mode = 0;
  const int err = ops.lstat_mode(target, mode);
  if (err == ENOENT) {
    mode = 0;
    return 0;
  }
  if (err) return err;
  if (rule == WriteRule::NEW_FILE) return EEXIST;
  return S_ISLNK(mode) ? ELOOP : 0;
}

}  // namespace

int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size, FileOps& ops) {
  WriteStep failed;
  return write_file_atomic(path, data, size, WriteRule::FOLLOW_LINK, failed, ops);
}

int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size, WriteStep& failed,
                      FileOps& ops) {
  return write_file_atomic(path, data, size, WriteRule::FOLLOW_LINK, failed, ops);
}

int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size, WriteRule rule,
                      FileOps& ops) {
  WriteStep failed;
  return write_file_atomic(path, data, size, rule, failed, ops);
}

int write_file_atomic(const std::string& path, const unsigned char* data, std::size_t size, WriteRule rule,
                      WriteStep& failed, FileOps& ops) {
  failed = WriteStep::OPEN;
  if (path.empty()) return ENOENT;
  std::string target = path;
  unsigned mode = 0;
  if (int err = find_target(ops, rule, target, mode)) return err;
  if (mode != 0 && !S_ISREG(mode)) return S_ISDIR(mode) ? EISDIR : EINVAL;  // never replace a device
  // A file kept read-only is not replaced behind its back.
  if (mode != 0) {
    if (int err = ops.may_write(target)) return err;
  }
  const unsigned perm = mode != 0 ? (mode & 07777) : ops.new_file_mode();

  std::string temp;
  if (int err = write_temp(ops, target, data, size, perm, failed, temp)) return err;
  // The rename puts the new file in place of whatever has the name by
  // then (a link made meanwhile is replaced, never written through); a new
  // file takes a name nothing has.
  if (int err = rule == WriteRule::NEW_FILE ? ops.rename_new(temp, target) : ops.rename(temp, target)) {
    ops.remove(temp);
    return err;
  }
  ops.sync_dir(dir_of(target));  // the rename is done; a directory that cannot be synced changes nothing
  return 0;
}

int write_new_file(const std::string& path, const unsigned char* data, std::size_t size, FileOps& ops) {
  return write_file_atomic(path, data, size, WriteRule::NEW_FILE, ops);
}

int write_output(const std::string& path, const unsigned char* data, std::size_t size) {
  struct stat st;
  // Where a link leads: /dev/stdout names the pipe itself.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
    return write_file_atomic(path, data, size);
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = write_all(system_file_ops(), fd, data, size);
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

}  // namespace platform
