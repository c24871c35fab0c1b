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
  // The size under the lock: another writer may have put the header in meanwhile.
  if (err == 0 && plain && ::fstat(fd, &st) == 0 && st.st_size == 0) err = write_all(fd, header);
  if (err == 0) err = write_all(fd, text);
  if (err == 0 && plain && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;  // also lets the lock go
  return err;
}

}  // namespace platform
