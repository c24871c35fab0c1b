#include "platform/atomic_write.h"

#include <cerrno>

#include "os.h"
#include "platform/system.h"

namespace platform {

namespace {

// The kinds of file in the mode bits FileOps answers, the same on every
// system.
constexpr unsigned TYPE_BITS = 0170000, LINK = 0120000, REGULAR = 0100000, DIRECTORY = 0040000;
bool is_link(unsigned mode) { return (mode & TYPE_BITS) == LINK; }
bool is_regular(unsigned mode) { return (mode & TYPE_BITS) == REGULAR; }
bool is_dir(unsigned mode) { return (mode & TYPE_BITS) == DIRECTORY; }

std::string dir_of(const std::string& path) {
  std::size_t slash = path.find_last_of(PATH_SEPARATORS);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  std::size_t slash = path.find_last_of(PATH_SEPARATORS);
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
    if (!is_link(mode)) return 0;
    std::string target;
    if ((err = ops.read_link(path, target))) return err;
    if (target.empty()) return ENOENT;
    path = is_absolute_path(target) ? target : dir_of(path) + "/" + target;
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
  return is_link(mode) ? ELOOP : 0;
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
  if (mode != 0 && !is_regular(mode)) return is_dir(mode) ? EISDIR : EINVAL;  // never replace a device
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

}  // namespace platform
