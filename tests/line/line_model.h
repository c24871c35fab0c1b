// A serial line to a radio being programmed, as a real port and cable make
// it, for the pacing tests and the benchmark: bytes of 11 bits (8N2) at the
// line's rate, one on the wire at a time. A write blocks while the
// transmitter is busy and every place behind it is taken: one place is the
// byte the program's port lets wait, as a UART's holding register holds it,
// so the line does not idle while the program wakes up; a UART with a
// 16-byte FIFO takes 16 more, and a USB adapter's buffer a whole frame and
// more, so that a pause counted from a hand-over is swallowed by the bytes
// still waiting before it. drain() returns a few
// milliseconds after the last byte has left, as USB adapters answer
// tcdrain; the radio answers 06h a moment after each frame has arrived.
// The time is that of the clock given: a virtual one in the tests, the
// steady clock in the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"

namespace linemodel {

struct LineSettings {
  int baud = 4800;
  // Bytes that may wait behind the one on the wire.
  static constexpr int HOLDING_REGISTER = 1, FIFO_16 = 16 + 1, DEEP_BUFFER = 4096;
  int places = HOLDING_REGISTER;
  std::int64_t drain_late_us = 4000;      // tcdrain answers this long after the last byte
  std::int64_t ack_after_us = 1000;       // the radio's 06h after a frame's last byte
  std::int64_t send_timeout_us = 500000;  // the port gives up on a line that does not move
  long stall_after = -1;                  // the transmitter stops: bytes from this one on never leave
};

class ModelledLine : public platform::SerialPort {
 public:
  ModelledLine(platform::Clock& clock, LineSettings s = {}) : clock_(clock), s_(s) {}

  // One byte on the wire, in microseconds.
  double byte_us() const { return 11e6 / s_.baud; }

  // What happened: each byte as it was handed over and when it left the
  // wire (a far future for a byte that never does); when each drain
  // returned; the bytes themselves.
  std::vector<std::int64_t> handed_us, left_us, drained_us;
  std::vector<unsigned char> sent;

  platform::SerialStatus open(const std::string&) override;
  void close() override { open_ = false; }
  bool is_open() const override { return open_; }
  platform::SerialStatus send(unsigned char byte) override;
  platform::SerialStatus drain() override;
  platform::SerialStatus receive(unsigned char& byte, int timeout_ms) override;
  platform::SerialStatus flush() override { return {}; }
  platform::SerialStatus set_dtr(bool) override { return {}; }
  platform::SerialStatus set_rts(bool) override { return {}; }
  platform::SerialStatus modem_lines(platform::ModemLines&) override { return {platform::SerialError::FAILED, 0}; }
  int fd() const override { return -1; }

  static constexpr std::int64_t NEVER = INT64_MAX / 4;

 private:
  // Sleeps until t on the clock; false (after the port's time-out) when t
  // is further away than that.
  bool wait_until(std::int64_t t);
  void radio_takes(unsigned char byte, std::int64_t arrived_us);

  platform::Clock& clock_;
  LineSettings s_;
  bool open_ = false;
  // The radio's side: where it is in the frame, and the 06h it owes.
  int in_frame_ = 0, frame_length_ = 0;
  std::vector<std::int64_t> acks_due_;
};

// A clock of microseconds that moves only when slept on.
class MicroClock : public platform::Clock {
 public:
  std::int64_t now_ms() override { return us_ / 1000; }
  void sleep_ms(int ms) override { us_ += std::int64_t{ms} * 1000; }
  std::int64_t now_us() override { return us_; }
  void sleep_us(std::int64_t us) override { us_ += us > 0 ? us : 0; }
  void time_of_day(int& h, int& m, int& s) override { h = 12, m = 0, s = 0; }

 private:
  std::int64_t us_ = 0;
};

}  // namespace linemodel
