// What both sides of the serial port share: the words for its failures and
// the port the tests script.
#include <cctype>
#include <cerrno>

#include "os.h"
#include "platform/serial.h"

namespace platform {

namespace {

SerialStatus status(SerialError e, int cause = 0) { return {e, cause}; }

}  // namespace

// Each failure picks its words in the switch, and the path goes in front at the end; NONE returns
// early because it has no failure to word.
std::string serial_error_text(const SerialStatus& st, const std::string& path) {
  std::string what;
  switch (st.error) {
    case SerialError::NONE:
      return path + ": ready";
    case SerialError::NO_DEVICE:
      what = "no such device";
      break;
    case SerialError::PERMISSION: {
      what = "permission denied";
      if (const std::string fix = serial_permission_hint(path); !fix.empty()) what += " (" + fix + ")";
      break;
    }
    case SerialError::BUSY:
      what = "in use by another program";
      break;
    case SerialError::NOT_A_PORT:
      what = "not a serial port";
      break;
    case SerialError::OWN_TERMINAL:
      what = "the terminal this program runs in, not a serial port to the radio";
      break;
    case SerialError::TIMED_OUT:
      what = "no answer in time";
      break;
    case SerialError::LINE_ERROR:
      what = "damaged byte on the line";
      break;
    case SerialError::NOT_OPEN:
      what = "not open";
      break;
    case SerialError::FAILED:
      what = st.cause ? system_error_text(st.cause) : "failed";
      // The text follows a colon, so its first letter is made small. The cast matters because
      // tolower is undefined for a negative char.
      if (!what.empty()) what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
      break;
  }
  return path + ": " + what;
}

// ---- the fake ----

void FakeSerialPort::play(const std::vector<unsigned char>& bytes) {
  // Steps go behind those already queued, so calls to play, play_silence and play_error can be
  // mixed to build one script.
  for (unsigned char b : bytes) script_.push_back({SerialStatus{}, b});
}

void FakeSerialPort::play_silence(int receives) {
  for (int i = 0; i < receives; ++i) script_.push_back({status(SerialError::TIMED_OUT), 0});
}

void FakeSerialPort::play_error(SerialStatus st) { script_.push_back({st, 0}); }

// The path is recorded and the attempt counted even when next_open makes it fail. The script, the
// bytes sent and the counters carry over from one open to the next.
SerialStatus FakeSerialPort::open(const std::string& path) {
  close();
  ++opens;
  opened_path = path;
  SerialStatus st = next_open;
  next_open = {};
  open_ = st.ok();
  return st;
}

void FakeSerialPort::close() {
  if (!open_) return;
  open_ = false;
  ++closes;
}

SerialStatus FakeSerialPort::send(unsigned char byte) {
  if (!open_) return status(SerialError::NOT_OPEN);
  // The budget counts only while send_failure holds an error: with a budget of 2, two bytes are
  // recorded, then the third and later ones fail without being recorded.
  if (!send_failure.ok()) {
    if (send_budget == 0) return send_failure;
    --send_budget;
  }
  sent.push_back(byte);
  return {};
}

SerialStatus FakeSerialPort::drain() {
  if (!open_) return status(SerialError::NOT_OPEN);
  ++drains;
  return {};
}

// A closed port answers NOT_OPEN without using up a script step. The byte is 0 unless a step
// delivers one.
SerialStatus FakeSerialPort::receive(unsigned char& byte, int timeout_ms) {
  byte = 0;
  if (!open_) return status(SerialError::NOT_OPEN);
  // Stands in once the script is empty; if a test sets after_script to NONE, receives then deliver
  // zero bytes without end.
  Step s{after_script, 0};
  if (!script_.empty()) {
    s = script_.front();
    script_.pop_front();
  }
  if (s.status.ok()) byte = s.byte;
  // Only a time-out takes time on the clock; bytes and other errors come at once, and so does a
  // receive with a time-out of 0.
  if (s.status.error == SerialError::TIMED_OUT && clock && timeout_ms > 0) clock->sleep_ms(timeout_ms);
  return s.status;
}

SerialStatus FakeSerialPort::flush() {
  if (!open_) return status(SerialError::NOT_OPEN);
  ++flushes;
  return {};
}

// The pointer to member lets DTR and RTS share these checks and differ only in the field they set.
SerialStatus FakeSerialPort::set_line(bool ModemLines::*line, bool on) {
  if (!open_) return status(SerialError::NOT_OPEN);
  if (!has_modem_lines) return status(SerialError::FAILED, ENOTTY);
  lines.*line = on;
  return {};
}

SerialStatus FakeSerialPort::set_dtr(bool on) { return set_line(&ModemLines::dtr, on); }
SerialStatus FakeSerialPort::set_rts(bool on) { return set_line(&ModemLines::rts, on); }

SerialStatus FakeSerialPort::modem_lines(ModemLines& out) {
  // Cleared before the checks, so a failed call leaves every line false and not what the caller
  // had there.
  out = {};
  if (!open_) return status(SerialError::NOT_OPEN);
  if (!has_modem_lines) return status(SerialError::FAILED, ENOTTY);
  out = lines;
  return {};
}

}  // namespace platform
