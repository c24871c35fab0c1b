#include "platform/append.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

int write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

// What the file (`st` of it) needs before a new line (a spreadsheet may save
// the last line without its line end). The last byte is read through a
// descriptor of its own, as the one that appends cannot read.
std::string line_start(const std::string& path, const struct stat& st, const std::string& text) {
  if (st.st_size == 0) return "";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return "";
  struct stat same;
  char last = '\n';
  if (::fstat(fd, &same) != 0 || same.st_dev != st.st_dev || same.st_ino != st.st_ino ||
      ::pread(fd, &last, 1, st.st_size - 1) != 1)
    last = '\n';
  ::close(fd);
  return line_start_after(last, text);
}

}  // namespace

int append_locked(const std::string& path, const std::string& header, const std::string& text, bool follow_links) {
  // Non-blocking only for the open: a FIFO without a reader answers ENXIO
  // instead of keeping the program waiting.
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return errno;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int err = 0;
  struct stat st;
  if (::fstat(fd, &st) != 0) err = errno;
  const bool plain = err == 0 && S_ISREG(st.st_mode);
  if (plain) {
    while (::flock(fd, LOCK_EX) != 0)
      if (errno != EINTR) {
        err = errno;
        break;
      }
  }
  if (err == 0 && !plain) err = write_all(fd, text);
  // The size under the lock: another writer may have put the header in
  // meanwhile. Whole lines only: what a full disk let through of them is
  // cut off again, so the next line does not go on after half of this one.
  if (err == 0 && plain && ::fstat(fd, &st) != 0) err = errno;
  if (err == 0 && plain) {
    const std::string whole = st.st_size == 0 ? header + text : text.empty() ? "" : line_start(path, st, text) + text;
    err = write_all(fd, whole);
    if (err == 0 && !whole.empty() && ::fsync(fd) != 0) err = errno;
    if (err != 0) {
      [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);  // if even that fails, nothing more can be done
    }
  }
  if (::close(fd) != 0 && err == 0) err = errno;  // also lets the lock go
  return err;
}

}  // namespace platform
