#include "platform/serial.h"

#include "platform/ports.h"

#include "os.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

SerialStatus status(SerialError e, int cause = 0) { return {e, cause}; }

// How the system's error numbers read to someone plugging in a cable.
SerialStatus from_errno(int err) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return status(SerialError::NO_DEVICE, err);
    case EACCES:
    case EPERM:
    case EROFS:
      return status(SerialError::PERMISSION, err);
    case EBUSY:
      return status(SerialError::BUSY, err);
    case ENOTTY:
    case EISDIR:
      return status(SerialError::NOT_A_PORT, err);
    default:
      return status(SerialError::FAILED, err);
  }
}

using steady = std::chrono::steady_clock;

int ms_left(steady::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the port can be read (POLLIN) or written (POLLOUT); false
// when the time ran out. Hang-ups and errors count as ready: the read or
// write that follows tells what happened.
bool wait_for(int fd, short events, steady::time_point deadline) {
  for (;;) {
    struct pollfd p = {fd, events, 0};
    int r = ::poll(&p, 1, ms_left(deadline));
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return true;
  }
}

void make_raw(struct termios& t) {
  // Input: no translation, no software flow control; damaged bytes and a
  // break are marked (FF 00 x) so that receive() can report them, and a
  // real FF byte comes doubled.
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                                      IMAXBEL);
  t.c_iflag |= PARMRK | INPCK;
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  t.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  // One byte at least and no timer: with the port non-blocking a read then
  // answers EAGAIN when nothing is there, and 0 only once the line is gone.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B4800);
  cfsetospeed(&t, B4800);
}

// The controlling terminal, or the terminal on standard input, output or
// error: set raw for the radio it would no longer take the user's Enter or
// Ctrl+C. /dev/tty is always the controlling terminal; under another name it
// is found by its device number.
bool own_terminal(const struct stat& sb) {
  if (major(sb.st_rdev) == 5 && minor(sb.st_rdev) == 0) return true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat s;
    if (::isatty(fd) && ::fstat(fd, &s) == 0 && S_ISCHR(s.st_mode) && s.st_rdev == sb.st_rdev) return true;
  }
  int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (tty < 0) return false;  // no controlling terminal
  unsigned int dev = 0;
  const bool known = ::ioctl(tty, TIOCGDEV, &dev) == 0;
  ::close(tty);
  return known && major(sb.st_rdev) == ((dev >> 8) & 0xFFF) &&
         minor(sb.st_rdev) == ((dev & 0xFF) | ((dev >> 12) & 0xFFF00));
}

bool is_set_up(const struct termios& t) {
  return (t.c_cflag & (CSIZE | CSTOPB | PARENB | CRTSCTS | CLOCAL | CREAD)) == (CS8 | CSTOPB | CLOCAL | CREAD) &&
         cfgetospeed(&t) == B4800 && cfgetispeed(&t) == B4800 && !(t.c_lflag & ICANON);
}

}  // namespace

std::string serial_permission_hint(const std::string& path) { return access_fix(device_access(path)); }

// ---- the system's port ----

std::unique_ptr<SerialPort> make_serial_port() { return std::make_unique<PosixSerialPort>(); }

std::string default_serial_port(int index) { return "/dev/ttyS" + std::to_string(index); }

SerialStatus PosixSerialPort::open(const std::string& path) {
  close();
  // Only a character device is opened at all: opening a FIFO or some other
  // file by mistake could block or have effects of its own.
  struct stat sb;
  if (::stat(path.c_str(), &sb) != 0) return from_errno(errno);
  if (!S_ISCHR(sb.st_mode)) return status(SerialError::NOT_A_PORT, ENOTTY);
  if (own_terminal(sb)) return status(SerialError::OWN_TERMINAL, EBUSY);

  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return from_errno(errno);
  SerialStatus st;
  struct termios saved, t;
  if (!::isatty(fd)) {
    st = status(SerialError::NOT_A_PORT, ENOTTY);
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    st = errno == EWOULDBLOCK ? status(SerialError::BUSY, EWOULDBLOCK) : from_errno(errno);
  } else if (::ioctl(fd, TIOCEXCL) != 0 || ::tcgetattr(fd, &saved) != 0) {
    st = from_errno(errno);
  } else {
    t = saved;
    make_raw(t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
      st = from_errno(errno);
    } else if (::tcgetattr(fd, &t) != 0 || !is_set_up(t)) {
      // tcsetattr succeeds when any part of the settings took; a port that
      // cannot do 4800 8N2 is of no use.
      st = status(SerialError::FAILED, EINVAL);
      ::tcsetattr(fd, TCSANOW, &saved);
    }
    if (!st.ok()) ::ioctl(fd, TIOCNXCL);
  }
  if (!st.ok()) {
    ::close(fd);  // also drops the lock
    return st;
  }
  fd_ = fd;
  saved_.assign(reinterpret_cast<const unsigned char*>(&saved),
                reinterpret_cast<const unsigned char*>(&saved) + sizeof saved);
  ::tcflush(fd_, TCIOFLUSH);  // nothing from before the open counts
  // The PC's serial service raised DTR and RTS; a port without modem lines
  // (a pseudo-terminal) refuses, which does not matter.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIS, &lines);
  handed_us_ = queue_seen_us_ = 0;
  queue_bound_ = QUEUE_UNKNOWN;
  return {};
}

void PosixSerialPort::close() {
  if (fd_ < 0) return;
  if (saved_.size() == sizeof(struct termios)) {
    struct termios saved;
    std::memcpy(&saved, saved_.data(), sizeof saved);
    ::tcsetattr(fd_, TCSANOW, &saved);
  }
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  saved_.clear();
}

PreciseTimers::PreciseTimers() {
  const int slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  saved_ns_ = slack > 0 ? slack : 0;
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

PreciseTimers::~PreciseTimers() {
  if (saved_ns_ > 0) ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(saved_ns_), 0, 0, 0);
}

namespace {
std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(steady::now().time_since_epoch()).count();
}
std::int64_t steady_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(steady::now().time_since_epoch()).count();
}
// A byte may wait behind the one the line shifts out, no more: a line that
// stops is then noticed within the time-out, not after a buffer of bytes.
constexpr int QUEUE_LIMIT = 2;
// One byte at 4800 bit/s with a start bit, 8 data bits and 2 stop bits:
// once that long has passed since the last hand-over, the queue the
// hand-over left below the limit has room again on a line that moves.
constexpr std::int64_t BYTE_US = 2292;
// A line that stopped is still looked for this often.
constexpr std::int64_t QUEUE_CHECK_US = 50'000;
}  // namespace

bool PosixSerialPort::queue_below(int limit, std::int64_t deadline_ms, int* seen) {
  for (;;) {
    int queued = 0;
    // A port that cannot tell (a pseudo-terminal says 0) is taken at its word.
    const bool told = ::ioctl(fd_, TIOCOUTQ, &queued) == 0;
    if (seen) *seen = told ? queued : QUEUE_UNKNOWN;
    if (!told || queued < limit) return true;
    if (steady_ms() >= deadline_ms) return false;
    ::poll(nullptr, 0, 1);
  }
}

SerialStatus PosixSerialPort::send(unsigned char byte) {
  if (fd_ < 0) return status(SerialError::NOT_OPEN);
  const auto deadline = steady::now() + std::chrono::milliseconds(send_timeout_ms);
  // The queue is asked only when it might be full: not when the last
  // hand-over was a byte's time ago or more, nor when it held nothing when
  // last asked and one byte has been handed over since (and every
  // QUEUE_CHECK_US all the same). A question per byte costs more than the
  // pause at a pause of 0.
  const std::int64_t now = steady_us();
  const bool room = now - handed_us_ >= BYTE_US || queue_bound_ < QUEUE_LIMIT;
  if (!room || now - queue_seen_us_ >= QUEUE_CHECK_US) {
    if (!queue_below(QUEUE_LIMIT, steady_ms() + send_timeout_ms, &queue_bound_)) {
      ::tcflush(fd_, TCOFLUSH);  // the line does not move: what waits is taken back
      return status(SerialError::TIMED_OUT);
    }
    queue_seen_us_ = steady_us();
  }
  for (;;) {
    ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) {
      handed_us_ = steady_us();
      ++queue_bound_;
      return {};
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return from_errno(errno);
    if (!wait_for(fd_, POLLOUT, deadline)) {
      ::tcflush(fd_, TCOFLUSH);
      return status(SerialError::TIMED_OUT);
    }
  }
}

SerialStatus PosixSerialPort::drain() {
  if (fd_ < 0) return status(SerialError::NOT_OPEN);
  // The driver's queue first, within the time-out (tcdrain alone would wait
  // for a stalled line forever), then the transmitter itself.
  if (!queue_below(1, steady_ms() + send_timeout_ms)) {
    ::tcflush(fd_, TCOFLUSH);
    return status(SerialError::TIMED_OUT);
  }
  while (::tcdrain(fd_) != 0) {
    if (errno != EINTR) return from_errno(errno);
  }
  return {};
}

SerialStatus PosixSerialPort::read_one(unsigned char& byte, int timeout_ms) {
  const auto deadline = steady::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return {};
    if (n == 0) return status(SerialError::NO_DEVICE, EIO);  // hung up
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return from_errno(errno);
    if (ms_left(deadline) == 0 || !wait_for(fd_, POLLIN, deadline)) return status(SerialError::TIMED_OUT);
  }
}

SerialStatus PosixSerialPort::receive(unsigned char& byte, int timeout_ms) {
  byte = 0;
  if (fd_ < 0) return status(SerialError::NOT_OPEN);
  unsigned char c = 0;
  SerialStatus st = read_one(c, timeout_ms);
  if (!st.ok() || c != 0xFF) {
    if (st.ok()) byte = c;
    return st;
  }
  // FF FF is a real FF; FF 00 x is a damaged byte x or a break. The driver
  // queues a mark as a whole, so the rest is there at once.
  constexpr int MARK_MS = 100;
  unsigned char next = 0;
  st = read_one(next, MARK_MS);
  if (st.ok() && next == 0xFF) {
    byte = 0xFF;
    return {};
  }
  if (st.ok() && next == 0x00) st = read_one(next, MARK_MS);  // the damaged byte itself
  return st.ok() || st.error == SerialError::TIMED_OUT ? status(SerialError::LINE_ERROR) : st;
}

SerialStatus PosixSerialPort::flush() {
  if (fd_ < 0) return status(SerialError::NOT_OPEN);
  return ::tcflush(fd_, TCIOFLUSH) == 0 ? SerialStatus{} : from_errno(errno);
}

SerialStatus PosixSerialPort::set_line(int bit, bool on) {
  if (fd_ < 0) return status(SerialError::NOT_OPEN);
  if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0) return {};
  return status(SerialError::FAILED, errno);
}

SerialStatus PosixSerialPort::set_dtr(bool on) { return set_line(TIOCM_DTR, on); }
SerialStatus PosixSerialPort::set_rts(bool on) { return set_line(TIOCM_RTS, on); }

SerialStatus PosixSerialPort::modem_lines(ModemLines& lines) {
  lines = {};
  if (fd_ < 0) return status(SerialError::NOT_OPEN);
  int bits = 0;
  if (::ioctl(fd_, TIOCMGET, &bits) != 0) return status(SerialError::FAILED, errno);
  lines.dtr = bits & TIOCM_DTR;
  lines.rts = bits & TIOCM_RTS;
  lines.cts = bits & TIOCM_CTS;
  lines.dsr = bits & TIOCM_DSR;
  lines.dcd = bits & TIOCM_CAR;
  lines.ri = bits & TIOCM_RNG;
  return {};
}

}  // namespace platform
