// The serial port of Windows: COMn through the communications API.
#pragma once

#include <string>

#include "platform/serial.h"

namespace platform {

// The name to open for a port the user gives: "COM3" and "\\.\COM3" alike
// open \\.\COM3 (needed from COM10 on).
std::string device_name(const std::string& port);

// The name of the object by which a program of this session claims the
// port while it has it open, and whether one does now.
std::string claim_name(const std::string& port);
bool port_claimed(const std::string& port);

class WindowsSerialPort : public SerialPort {
 public:
  WindowsSerialPort() = default;
  WindowsSerialPort(const WindowsSerialPort&) = delete;
  WindowsSerialPort& operator=(const WindowsSerialPort&) = delete;
  ~WindowsSerialPort() override { close(); }

  SerialStatus open(const std::string& path) override;
  void close() override;
  bool is_open() const override { return handle_ != nullptr; }
  SerialStatus send(unsigned char byte) override;
  SerialStatus drain() override;
  SerialStatus receive(unsigned char& byte, int timeout_ms) override;
  SerialStatus flush() override;
  SerialStatus set_dtr(bool on) override;
  SerialStatus set_rts(bool on) override;
  SerialStatus modem_lines(ModemLines& lines) override;
  // Nothing a wait could watch: receive() itself waits.
  int fd() const override { return -1; }

  int send_timeout_ms = 500;

 private:
  // Waits until fewer than `limit` bytes wait to go, by the deadline in
  // milliseconds of the steady clock.
  bool queue_below(unsigned limit, long long deadline_ms);
  SerialStatus escape(unsigned long function);
  void release_claim();

  void* handle_ = nullptr;
  void* claim_ = nullptr;  // the port's name taken among this session's programs
  bool dtr_ = false, rts_ = false;
  std::string saved_;  // the line settings found at open (a DCB)
};

}  // namespace platform
