#include "platform/plain_file.h"

#include "os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform {

PlainFile read_plain_file(const std::string& path, std::size_t limit) {
  // What the name is, before anything is opened: opening some devices does
  // something by itself.
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? PlainFile::failed(PlainFile::MISSING)
                                               : PlainFile::failed(PlainFile::UNREADABLE, errno);
  if (!S_ISREG(st.st_mode)) return PlainFile::failed(PlainFile::NOT_PLAIN);
  // Without blocking, and then checked again: the name may have been made a
  // FIFO in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? PlainFile::failed(PlainFile::MISSING) : PlainFile::failed(PlainFile::UNREADABLE, errno);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = errno;
    ::close(fd);
    return S_ISREG(st.st_mode) ? PlainFile::failed(PlainFile::UNREADABLE, err)
                               : PlainFile::failed(PlainFile::NOT_PLAIN);
  }
  PlainFile f;
  f.status = PlainFile::OK;
  f.device = static_cast<std::uint64_t>(st.st_dev);
  f.inode = static_cast<std::uint64_t>(st.st_ino);
  f.size = static_cast<std::int64_t>(st.st_size);
  f.others_may_write = (st.st_uid != geteuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // One byte more than the limit tells a file that is too large.
  f.bytes.resize(limit + 1);
  std::size_t got = 0;
  while (got < f.bytes.size()) {
    const ssize_t n = ::read(fd, f.bytes.data() + got, f.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      PlainFile f = PlainFile::failed(PlainFile::UNREADABLE, err);
      f.opened = true;
      return f;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > limit) {
    f.status = PlainFile::TOO_LARGE;
    got = limit;
  }
  f.bytes.resize(got);
  return f;
}

std::string error_text(int error) { return std::strerror(error); }

std::string system_error_text(int cause) {
  std::string text = std::strerror(cause);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace platform
