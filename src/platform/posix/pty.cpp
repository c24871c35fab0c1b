/*
 * Opens a pseudo-terminal pair, carries bytes through its master end and gives the slave's path a
 * second name as a symbolic link. open() must come first: it sets the descriptors and the path
 * that read(), write() and make_link() use. hang_up() closes the descriptors but leaves the link,
 * which remove_link() takes away.
 */
#include "platform/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

int PtyDevice::open() {
  hang_up();
  char name[256];
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return errno;
  struct termios t;
  if (::tcgetattr(slave, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  master_ = master;
  // Holding the slave open too keeps reads on the master from failing with EIO when a client
  // closes it.
  hold_ = slave;
  path_ = name;
  return 0;
}

int PtyDevice::read(unsigned char& byte, int timeout_ms) {
  if (master_ < 0) return -1;
  using steady = std::chrono::steady_clock;
  const auto deadline = steady::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    ssize_t n = ::read(master_, &byte, 1);
    if (n == 1) return 1;
    if (n < 0 && errno == EINTR) continue;
    // A negative time-out keeps -1, so poll() waits without limit; 0 returns after one try at
    // reading.
    int wait = -1;
    if (timeout_ms >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
      if (left <= 0) return 0;
      wait = static_cast<int>(left);
    }
    struct pollfd p = {master_, POLLIN, 0};
    if (::poll(&p, 1, wait) < 0 && errno != EINTR) return 0;
  }
}

int PtyDevice::write(const unsigned char* bytes, std::size_t n) {
  if (master_ < 0) return EBADF;
  while (n > 0) {
    ssize_t w = ::write(master_, bytes, n);
    if (w > 0) {
      bytes += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) return errno;
    // The master does not block, so a full buffer is waited out here, 100 ms at a time, before the
    // next try.
    struct pollfd p = {master_, POLLOUT, 0};
    ::poll(&p, 1, 100);
  }
  return 0;
}

void PtyDevice::hang_up() {
  if (hold_ >= 0) ::close(hold_);
  if (master_ >= 0) ::close(master_);
  hold_ = master_ = -1;
}

int PtyDevice::make_link(const std::string& link) {
  if (link.empty()) return ENOENT;
  if (link.size() >= sizeof link_ || path_.size() >= sizeof link_target_) return ENAMETOOLONG;
  // symlink() fails with EEXIST for anything by that name, a dangling link
  // too: the check and the making are one step.
  if (::symlink(path_.c_str(), link.c_str()) != 0) return errno;
  std::memcpy(link_, link.c_str(), link.size() + 1);
  std::memcpy(link_target_, path_.c_str(), path_.size() + 1);
  return 0;
}

void PtyDevice::remove_link() {
  if (!link_[0]) return;
  char target[sizeof link_target_];
  const ssize_t n = ::readlink(link_, target, sizeof target);
  // readlink() adds no terminator, so the length is compared first; a link that now points
  // elsewhere is left alone.
  if (n > 0 && static_cast<std::size_t>(n) == std::strlen(link_target_) &&
      std::memcmp(target, link_target_, static_cast<std::size_t>(n)) == 0)
    ::unlink(link_);
  link_[0] = '\0';
}

}  // namespace platform
