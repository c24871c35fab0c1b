// The serial port the radio hangs on: 4800 bit/s, 8 data bits, no parity,
// 2 stop bits, raw, no handshake. Bytes are handed over one at a time while
// the line shifts out the one before (at most a byte or two wait), drained
// at the end of a frame; a byte comes in with a time-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace platform {

enum class SerialError {
  NONE = 0,
  NO_DEVICE,     // nothing by that name, or the device is gone
  PERMISSION,    // the user may not open it
  BUSY,          // another program has it
  NOT_A_PORT,    // the name is no serial port
  OWN_TERMINAL,  // the terminal the program runs in (set raw, it would take the user's keys)
  TIMED_OUT,     // the byte did not leave, or none came, in time
  LINE_ERROR,    // a byte arrived damaged (framing or parity error, break)
  NOT_OPEN,
  FAILED,  // any other failure of the system; the cause says which
};

// The outcome of a port operation: what went wrong and the system's own
// error number behind it (0 when there is none).
struct SerialStatus {
  SerialError error = SerialError::NONE;
  int cause = 0;
  bool ok() const { return error == SerialError::NONE; }
};

// The modem lines as the port reports them.
struct ModemLines {
  bool dtr = false, rts = false;                           // driven by us
  bool cts = false, dsr = false, dcd = false, ri = false;  // driven by the other end
};

// Plain words for a failure to open or use the port at `path`, e.g.
// "/dev/ttyUSB0: permission denied (you must be a member of group dialout:
// sudo adduser $USER dialout, then log in again)".
std::string serial_error_text(const SerialStatus& status, const std::string& path);

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens the port for this program alone, sets 4800 8N2 raw, throws away
  // what either direction held and raises DTR and RTS (cables that draw
  // their power from them need it; a port without the lines opens all the
  // same). An open port is closed first.
  virtual SerialStatus open(const std::string& path) = 0;
  // Puts the line settings back as they were and lets the port go.
  virtual void close() = 0;
  virtual bool is_open() const = 0;
  // Hands one byte to the port. The port takes it once at most one byte
  // waits behind the one on the line, so the call returns within about a
  // byte's time on a line that moves; one that does not take it within the
  // port's time-out (a stalled transmitter) is TIMED_OUT, and what waited
  // to go is thrown away.
  virtual SerialStatus send(unsigned char byte) = 0;
  // Waits until every byte handed over has left the port (TIMED_OUT as
  // send when the line does not move).
  virtual SerialStatus drain() = 0;
  // Waits at most timeout_ms (0: only what has come) for one byte.
  virtual SerialStatus receive(unsigned char& byte, int timeout_ms) = 0;
  // Throws away what was received and not yet read, and what waits to go.
  virtual SerialStatus flush() = 0;
  virtual SerialStatus set_dtr(bool on) = 0;
  virtual SerialStatus set_rts(bool on) = 0;
  // A port without modem lines (a pseudo-terminal, some adapters) answers
  // FAILED; a caller that only wants to know can take that as "no lines".
  virtual SerialStatus modem_lines(ModemLines& lines) = 0;
  // What a wait can watch for received bytes, -1 when there is nothing.
  // Readable means receive(byte, 0) has something to say.
  virtual int fd() const = 0;
  // A port a wait can watch; one that cannot waits in its own receive().
  bool watchable() const { return fd() >= 0; }
};

// While one lives, the short sleeps of the calling thread end as close to
// their time as the system can make them: the pauses between the bytes
// sent are such sleeps, and a default slack of 50 us on each would add up
// over a transfer. The slack belongs to a thread, so the thread that sends
// makes one for the time of its transfer.
class PreciseTimers {
 public:
  PreciseTimers();
  ~PreciseTimers();
  PreciseTimers(const PreciseTimers&) = delete;
  PreciseTimers& operator=(const PreciseTimers&) = delete;

 private:
  long saved_ns_ = 0;  // the thread's slack before, 0 when unknown
};

// A port of this system, not yet open.
std::unique_ptr<SerialPort> make_serial_port();

// The system's name of the program's port COM1 to COM4 (index 0 to 3) when
// the settings name none: /dev/ttyS0 on a POSIX system, COM1 on Windows.
std::string default_serial_port(int index);

#ifndef _WIN32
// The port of a POSIX system: a terminal device driven through termios
// (Windows has its own, behind make_serial_port()).
class PosixSerialPort : public SerialPort {
 public:
  PosixSerialPort() = default;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;
  ~PosixSerialPort() override { close(); }

  SerialStatus open(const std::string& path) override;
  void close() override;
  bool is_open() const override { return fd_ >= 0; }
  SerialStatus send(unsigned char byte) override;
  SerialStatus drain() override;
  SerialStatus receive(unsigned char& byte, int timeout_ms) override;
  SerialStatus flush() override;
  SerialStatus set_dtr(bool on) override;
  SerialStatus set_rts(bool on) override;
  SerialStatus modem_lines(ModemLines& lines) override;
  int fd() const override { return fd_; }

  // How long send() waits for the line to take a byte, and drain() for it to
  // empty, before they give up.
  int send_timeout_ms = 500;

 private:
  SerialStatus read_one(unsigned char& byte, int timeout_ms);
  SerialStatus set_line(int bit, bool on);
  // Waits until fewer than `limit` bytes wait to go, by the deadline in
  // milliseconds of the steady clock; *seen gets the last count the system
  // told (QUEUE_UNKNOWN when it cannot tell).
  bool queue_below(int limit, std::int64_t deadline_ms, int* seen = nullptr);

  int fd_ = -1;
  std::vector<unsigned char> saved_;  // the line settings found at open
  // On the steady clock, in microseconds: when the last byte was handed
  // over and when the system's queue was last looked at.
  std::int64_t handed_us_ = 0, queue_seen_us_ = 0;
  // At most this many bytes wait to go: the count last told, plus the bytes
  // handed over since (QUEUE_UNKNOWN before the first question).
  static constexpr int QUEUE_UNKNOWN = 1 << 20;
  int queue_bound_ = QUEUE_UNKNOWN;
};
#endif

// A port for tests: records what is sent and plays a script of what the
// other end does, one step for each receive().
class FakeSerialPort : public SerialPort {
 public:
  // Script steps, played in order by receive().
  void play(const std::vector<unsigned char>& bytes);  // one byte per receive
  void play_silence(int receives = 1);                 // receives that time out
  void play_error(SerialStatus status);                // one receive that fails

  // When set, a receive that times out lets its time-out pass on this
  // clock, as a real port would.
  Clock* clock = nullptr;
  // What every receive answers once the script is played (a line that hung
  // up keeps failing).
  SerialStatus after_script{SerialError::TIMED_OUT, 0};

  // The next open() answers this (once).
  SerialStatus next_open;
  // send() fails with this status once `send_budget` more bytes have gone.
  SerialStatus send_failure;
  std::size_t send_budget = 0;

  // What happened.
  std::string opened_path;
  int opens = 0, closes = 0, flushes = 0, drains = 0;
  std::vector<unsigned char> sent;
  ModemLines lines;  // dtr and rts as set; set the others to what the test needs
  bool has_modem_lines = true;

  SerialStatus open(const std::string& path) override;
  void close() override;
  bool is_open() const override { return open_; }
  SerialStatus send(unsigned char byte) override;
  SerialStatus drain() override;
  // Past the end of the script every receive answers after_script.
  SerialStatus receive(unsigned char& byte, int timeout_ms) override;
  // Counted only: the script is what the other end sends after the flush.
  SerialStatus flush() override;
  SerialStatus set_dtr(bool on) override;
  SerialStatus set_rts(bool on) override;
  SerialStatus modem_lines(ModemLines& out) override;
  int fd() const override { return -1; }

  bool script_done() const { return script_.empty(); }

 private:
  struct Step {
    SerialStatus status;  // NONE: the byte arrives
    unsigned char byte = 0;
  };
  SerialStatus set_line(bool ModemLines::*line, bool on);

  std::deque<Step> script_;
  bool open_ = false;
};

}  // namespace platform
