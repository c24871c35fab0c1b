// The serial port on a pseudo-terminal pair (the test holds the far end, as
// the radio would), and the fake that link tests will script.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/serial.h"
#include "support/files.h"

namespace fs = std::filesystem;
using platform::SerialError;
using platform::SerialStatus;

namespace {

// Joins a port under test to a far end held by the test. The port opens path_, the slave side,
// while the test reads and writes radio_, the master side. slave_ stays open as a second handle on
// the same line, so its settings can be read while the port is open and after it has closed.
// before_ keeps the settings from before any port touched them.
class SerialPty : public ::testing::Test {
 protected:
  void SetUp() override {
    // openpty writes the name without being told the size, so the buffer must be large enough for
    // any slave path.
    char name[256];
    ASSERT_EQ(openpty(&radio_, &slave_, name, nullptr, nullptr), 0);
    path_ = name;
    // The pair starts cooked, as a real port would: the port must undo it.
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    // If the pair were already raw, the tests could not tell whether the port had set raw mode
    // itself or put the old mode back.
    ASSERT_TRUE(before_.c_lflag & ICANON);
  }
  void TearDown() override {
    // A test that closes the far end itself sets radio_ to -1, so that the descriptor is not
    // closed twice.
    if (radio_ >= 0) close(radio_);
    close(slave_);
  }
  // What the far end has received, waiting until `n` bytes are there.
  std::vector<unsigned char> radio_read(std::size_t n) {
    std::vector<unsigned char> got;
    while (got.size() < n) {
      struct pollfd p = {radio_, POLLIN, 0};
      // The second is for each piece, not for the whole read. When it runs out, the bytes so far
      // are returned and the caller's comparison shows what is missing.
      if (poll(&p, 1, 1000) <= 0) break;
      unsigned char buf[512];
      // May take more than n bytes in all, since it reads whatever is there. A surplus byte
      // therefore shows up in the comparison too.
      ssize_t r = read(radio_, buf, sizeof buf);
      if (r <= 0) break;
      got.insert(got.end(), buf, buf + r);
    }
    return got;
  }
  void radio_write(const std::vector<unsigned char>& b) {
    // A short write counts as a failure, because the tests rely on the whole block being on its
    // way.
    ASSERT_EQ(write(radio_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }
  int radio_ = -1, slave_ = -1;
  std::string path_;
  struct termios before_;
};

// Holds 0 to 255 once each in rising order, so a changed, lost or doubled byte shows at its place.
std::vector<unsigned char> all_bytes() {
  std::vector<unsigned char> b(256);
  for (int i = 0; i < 256; ++i) b[i] = static_cast<unsigned char>(i);
  return b;
}

TEST_F(SerialPty, OpensAt4800EightNTwoRawAndPutsTheLineBack) {
  platform::PosixSerialPort port;
  ASSERT_TRUE(port.open(path_).ok());
  EXPECT_TRUE(port.is_open());
  EXPECT_GE(port.fd(), 0);
  struct termios t;
  // The settings belong to the line and not to a descriptor, so slave_ sees what the port has set
  // through its own handle.
  ASSERT_EQ(tcgetattr(slave_, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B4800);
  EXPECT_EQ(cfgetispeed(&t), B4800);
  // The mask also covers flags that must be off: PARENB for no parity and CRTSCTS for no hardware
  // flow control. CS8 with CSTOPB is eight data bits and two stop bits.
  EXPECT_EQ(t.c_cflag & (CSIZE | CSTOPB | PARENB | CRTSCTS | CLOCAL | CREAD), tcflag_t(CS8 | CSTOPB | CLOCAL | CREAD));
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  // With this flag a program started by exec does not inherit the port and cannot keep it busy.
  EXPECT_EQ(fcntl(port.fd(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

  port.close();
  EXPECT_FALSE(port.is_open());
  ASSERT_EQ(tcgetattr(slave_, &t), 0);
  EXPECT_EQ(t.c_iflag, before_.c_iflag);
  EXPECT_EQ(t.c_oflag, before_.c_oflag);
  EXPECT_EQ(t.c_cflag, before_.c_cflag);
  EXPECT_EQ(t.c_lflag, before_.c_lflag);
  // The control characters are part of the settings as well, so restoring the four flag words
  // alone would not be enough.
  EXPECT_EQ(0, std::memcmp(t.c_cc, before_.c_cc, sizeof t.c_cc));
  EXPECT_EQ(cfgetospeed(&t), cfgetospeed(&before_));
  // Let go: the next program can have it.
  platform::PosixSerialPort again;
  EXPECT_TRUE(again.open(path_).ok());
}

TEST_F(SerialPty, EveryByteValueGoesBothWaysUnchanged) {
  platform::PosixSerialPort port;
  ASSERT_TRUE(port.open(path_).ok());
  const std::vector<unsigned char> bytes = all_bytes();  // Ctrl-C, XON/XOFF, CR, FF and all
  // Nobody reads yet; 256 bytes fit in the pseudo-terminal's buffer, so each send can finish
  // without a reader.
  for (unsigned char b : bytes) ASSERT_TRUE(port.send(b).ok()) << int(b);
  EXPECT_TRUE(port.drain().ok());
  EXPECT_EQ(radio_read(bytes.size()), bytes);

  radio_write(bytes);
  std::vector<unsigned char> got;
  unsigned char b = 0;
  while (got.size() < bytes.size()) {
    SerialStatus st = port.receive(b, 1000);
    ASSERT_TRUE(st.ok()) << "after " << got.size() << " bytes: " << platform::serial_error_text(st, path_);
    got.push_back(b);
  }
  EXPECT_EQ(got, bytes);
  // A timeout of 0 only looks. It also shows that no extra byte came after the 256.
  EXPECT_EQ(port.receive(b, 0).error, SerialError::TIMED_OUT);
}

TEST_F(SerialPty, ReceiveWaitsItsTimeAndTheHandleShowsArrivals) {
  platform::PosixSerialPort port;
  ASSERT_TRUE(port.open(path_).ok());
  // Starts at 1 so that the check for 0 after the timeout proves that receive clears the byte when
  // nothing came.
  unsigned char b = 1;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(port.receive(b, 80).error, SerialError::TIMED_OUT);
  auto waited = std::chrono::steady_clock::now() - t0;
  // The lower bound is 5 ms under the time asked for, to allow for timer rounding. The upper one
  // is wide, so a busy machine does not fail the test.
  EXPECT_GE(waited, std::chrono::milliseconds(75));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));
  EXPECT_EQ(b, 0);

  struct pollfd p = {port.fd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0);
  radio_write({0x06});
  EXPECT_EQ(poll(&p, 1, 1000), 1);
  // No wait is needed here, since poll has just reported the byte on the same handle.
  ASSERT_TRUE(port.receive(b, 0).ok());
  EXPECT_EQ(b, 0x06);

  // Flush throws away what came and was not read.
  radio_write({1, 2, 3});
  // Waits for the arrival first. A flush before the bytes were there would discard nothing, and
  // they could turn up in the receive below.
  ASSERT_EQ(poll(&p, 1, 1000), 1);
  EXPECT_TRUE(port.flush().ok());
  EXPECT_EQ(port.receive(b, 20).error, SerialError::TIMED_OUT);
}

// The wait of a transfer without a screen: on the port, for its time or
// until the radio sends.
TEST_F(SerialPty, AWaitOnThePortEndsWhenTheRadioSendsOrItsTimeIsUp) {
  platform::PosixSerialPort port;
  ASSERT_TRUE(port.open(path_).ok());
  ASSERT_TRUE(port.watchable());
  auto t0 = std::chrono::steady_clock::now();
  // The call's result is not looked at, so the time it took is what shows that it waited and then
  // gave up.
  platform::wait_readable(port, 80);
  auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(waited, std::chrono::milliseconds(75));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));

  radio_write({0x06});
  t0 = std::chrono::steady_clock::now();
  // The byte is already on its way, so the wait must end long before its 5000 ms.
  platform::wait_readable(port, 5000);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000));
  unsigned char b = 0;
  // Waiting must not consume the byte: it is still there for a receive with no timeout.
  ASSERT_TRUE(port.receive(b, 0).ok());
  EXPECT_EQ(b, 0x06);
  // Closed, there is nothing to watch.
  port.close();
  EXPECT_FALSE(port.watchable());
}

TEST_F(SerialPty, AFarEndThatGoesAwayIsAFailureNotSilence) {
  platform::PosixSerialPort port;
  ASSERT_TRUE(port.open(path_).ok());
  // Closing the master hangs up the line, which the port must tell apart from a radio that is
  // merely quiet.
  close(radio_);
  radio_ = -1;
  unsigned char b;
  auto t0 = std::chrono::steady_clock::now();
  SerialStatus st = port.receive(b, 2000);
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.error, SerialError::TIMED_OUT);
  // The failure has to come at once and not after the full 2000 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000));
}

TEST_F(SerialPty, ALineThatDoesNotMoveTimesOutTheSend) {
  platform::PosixSerialPort port;
  ASSERT_TRUE(port.open(path_).ok());
  // Keeps the test short: the send that finds the buffer full gives up after 30 ms.
  port.send_timeout_ms = 30;
  SerialStatus st;
  // Counts the bytes the buffer took before it was full. The limit of 1000000 ends the loop if
  // sends never fail; st is then still ok and the check for TIMED_OUT fails.
  int sent = 0;
  while ((st = port.send(0x55)).ok() && sent < 1000000) ++sent;  // the far end never reads
  EXPECT_EQ(st.error, SerialError::TIMED_OUT);
  EXPECT_GT(sent, 0);
}

TEST_F(SerialPty, AModemlessPortSaysSoAndTheFakeHasLines) {
  platform::PosixSerialPort port;
  ASSERT_TRUE(port.open(path_).ok());
  platform::ModemLines lines;
  // The missing modem lines are an error of the call alone. The port stays open, as the send below
  // shows.
  EXPECT_EQ(port.modem_lines(lines).error, SerialError::FAILED);  // a pty has none
  EXPECT_EQ(port.set_dtr(true).error, SerialError::FAILED);
  EXPECT_TRUE(port.send(0x41).ok());  // and the port still works

  platform::FakeSerialPort fake;
  ASSERT_TRUE(fake.open("COM1").ok());
  fake.lines.dsr = true;
  EXPECT_TRUE(fake.set_dtr(true).ok());
  EXPECT_TRUE(fake.set_rts(false).ok());
  ASSERT_TRUE(fake.modem_lines(lines).ok());
  // dtr and rts follow the setters, dsr was placed in the fake by the test, and cts was left
  // alone.
  EXPECT_TRUE(lines.dtr && lines.dsr && !lines.rts && !lines.cts);
  // Lets the fake play a port without modem lines, with the same error as the real one gave above.
  fake.has_modem_lines = false;
  EXPECT_EQ(fake.modem_lines(lines).error, SerialError::FAILED);
}

TEST_F(SerialPty, OpenRefusesWhatIsNoFreePort) {
  const testfiles::TempDir tmp("tq58ser");
  ASSERT_TRUE(tmp.ok());
  const fs::path& dir = tmp.path();
  std::ofstream(dir / "file") << "x";
  mkfifo((dir / "fifo").c_str(), 0600);  // opening it would block
  // Keeps path_ taken through the whole loop, which is what the BUSY row depends on.
  platform::PosixSerialPort holder;
  ASSERT_TRUE(holder.open(path_).ok());

  struct Case {
    std::string path;
    SerialError want;
  };
  // The NOT_A_PORT rows cover an ordinary file, a fifo, a directory and /dev/null. The last is a
  // character device, so being a device is not enough: it has to be a terminal.
  const Case cases[] = {
      {(dir / "none").string(), SerialError::NO_DEVICE},
      {(dir / "file").string(), SerialError::NOT_A_PORT},
      {(dir / "fifo").string(), SerialError::NOT_A_PORT},
      {dir.string(), SerialError::NOT_A_PORT},
      {"/dev/null", SerialError::NOT_A_PORT},
      {path_, SerialError::BUSY},
      {"/dev/tty", SerialError::OWN_TERMINAL},
  };
  for (const Case& c : cases) {
    platform::PosixSerialPort port;
    EXPECT_EQ(port.open(c.path).error, c.want) << c.path;
    EXPECT_FALSE(port.is_open()) << c.path;
  }
  EXPECT_TRUE(holder.send(0x42).ok());  // the holder is not disturbed
  // The byte arrives unchanged, so the refused open of the same path has neither closed the
  // holder's line nor put data on it.
  EXPECT_EQ(radio_read(1), std::vector<unsigned char>{0x42});
}

// The terminal on standard input, output or error is the user's, whatever
// its name: set raw for a radio, it would take their keys.
TEST_F(SerialPty, TheTerminalOfTheProgramsOwnStreamsIsRefused) {
  platform::PosixSerialPort port;
  // Standard error belongs to the whole test program, so a copy is kept to put it back.
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(slave_, STDERR_FILENO), STDERR_FILENO);
  // The open has to happen while standard error is the slave. The result is kept and checked after
  // the stream is restored, so a failed check cannot leave the rest of the run writing to the
  // pseudo-terminal.
  const SerialStatus st = port.open(path_);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(st.error, SerialError::OWN_TERMINAL);
  EXPECT_FALSE(port.is_open());
  // Uses the same object again, so a refusal must leave it fit for another open.
  EXPECT_TRUE(port.open(path_).ok()) << "once it is no stream of the program's, it is a port";
}

TEST(SerialErrorText, PlainWordsForEachFailure) {
  const testfiles::TempDir tmp("tq58sertext");
  ASSERT_TRUE(tmp.ok());
  const fs::path& dir = tmp.path();
  const std::string dev = (dir / "ttyUSB0").string();
  std::ofstream(dev) << "";
  struct Case {
    SerialStatus st;
    std::string want;
  };
  // The error chooses the words: BUSY and OWN_TERMINAL both carry EBUSY and read differently. For
  // FAILED the cause supplies them, as EIO does with "input/output error".
  const Case cases[] = {
      {{SerialError::NO_DEVICE, ENOENT}, dev + ": no such device"},
      // A file of the user's own that the user may read and write: its
      // access tells nothing about the refusal.
      {{SerialError::PERMISSION, EACCES}, dev + ": permission denied"},
      {{SerialError::BUSY, EBUSY}, dev + ": in use by another program"},
      {{SerialError::NOT_A_PORT, ENOTTY}, dev + ": not a serial port"},
      {{SerialError::OWN_TERMINAL, EBUSY}, dev + ": the terminal this program runs in, not a serial port to the radio"},
      {{SerialError::FAILED, EIO}, dev + ": input/output error"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::serial_error_text(c.st, dev), c.want);
  EXPECT_EQ(platform::serial_error_text({SerialError::PERMISSION, EACCES}, "/nonexistent/tty"),
            "/nonexistent/tty: permission denied");
}

TEST(FakeSerial, RecordsWhatIsSentAndPlaysItsScript) {
  platform::FakeSerialPort port;
  unsigned char b = 9;
  // Before an open the fake refuses both directions, so code that forgets to open fails in the
  // tests as well.
  EXPECT_EQ(port.send(1).error, SerialError::NOT_OPEN);
  EXPECT_EQ(port.receive(b, 10).error, SerialError::NOT_OPEN);

  port.next_open = {SerialError::BUSY, EBUSY};
  EXPECT_EQ(port.open("/dev/ttyS0").error, SerialError::BUSY);
  EXPECT_FALSE(port.is_open());
  ASSERT_TRUE(port.open("/dev/ttyS0").ok());  // the failure was for one open
  EXPECT_EQ(port.opened_path, "/dev/ttyS0");
  EXPECT_EQ(port.fd(), -1);

  // Each played byte, silence or error answers one receive, in the order queued: two bytes, two
  // silences, one error and one byte make the six results in want.
  port.play({0x21, 0x00});
  port.play_silence(2);
  port.play_error({SerialError::LINE_ERROR, 0});
  port.play({0x06});
  const SerialError want[] = {SerialError::NONE,      SerialError::NONE,       SerialError::TIMED_OUT,
                              SerialError::TIMED_OUT, SerialError::LINE_ERROR, SerialError::NONE};
  std::vector<unsigned char> got;
  for (SerialError w : want) {
    SerialStatus st = port.receive(b, 100);
    EXPECT_EQ(st.error, w);
    // A received 0x00 and a failure both leave b at 0; the status alone tells them apart.
    if (st.ok())
      got.push_back(b);
    else
      EXPECT_EQ(b, 0);
  }
  EXPECT_EQ(got, (std::vector<unsigned char>{0x21, 0x00, 0x06}));
  EXPECT_TRUE(port.script_done());
  EXPECT_EQ(port.receive(b, 100).error, SerialError::TIMED_OUT);  // silence past the script

  port.send_failure = {SerialError::TIMED_OUT, 0};
  // Two sends succeed, then send_failure is returned. The third byte is not recorded, so sent
  // holds just 0xA0 and 0xA1.
  port.send_budget = 2;
  EXPECT_TRUE(port.send(0xA0).ok());
  EXPECT_TRUE(port.send(0xA1).ok());
  EXPECT_EQ(port.send(0xA2).error, SerialError::TIMED_OUT);
  EXPECT_EQ(port.sent, (std::vector<unsigned char>{0xA0, 0xA1}));
  EXPECT_TRUE(port.flush().ok());
  port.close();
  EXPECT_EQ(port.flushes, 1);
  // The refused open counts too, so there are two opens for one close.
  EXPECT_EQ(port.opens, 2);
  EXPECT_EQ(port.closes, 1);
}

}  // namespace
