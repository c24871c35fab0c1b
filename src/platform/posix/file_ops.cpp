// The file operations of a POSIX system, for the atomic writer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/atomic_write.h"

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

int FileOps::may_write(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

FileOps& system_file_ops() {
  static FileOps ops;
  return ops;
}

namespace {

int write_all(int fd, const unsigned char* data, std::size_t size) {
  int err = 0;
  for (std::size_t done = 0; done < size && !err;) {
    std::size_t n = 0;
    err = system_file_ops().write(fd, data + done, size - done, n);
    if (!err && n == 0) err = EIO;
    done += n;
  }
  return err;
}

}  // namespace

int write_output(const std::string& path, const unsigned char* data, std::size_t size) {
  struct stat st;
  // Where a link leads: /dev/stdout names the pipe itself.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
    return write_file_atomic(path, data, size);
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = write_all(fd, data, size);
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

}  // namespace platform
