// A /dev and a /sys made for a test of the serial ports: terminals (the far
// sides of pseudo-terminal pairs) under the names of serial devices, a
// stable name under serial/by-id, and the sysfs nodes of the USB adapters
// behind them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/pty.h"
#include "support/files.h"

namespace testfiles {

struct UsbAdapter {
  std::string vendor_id, product_id, manufacturer, product, serial;
};

class PortTree {
 public:
  PortTree();
  bool ok() const { return dir_.ok(); }
  std::string dev() const { return dir_.at("dev"); }
  std::string sys() const { return dir_.at("sys"); }
  std::string path(const std::string& name) const { return dev() + "/" + name; }

  // A terminal named name (ttyUSB0) in dev; its pseudo-terminal's path.
  std::string terminal(const std::string& name);
  // A plain file named like a device: it opens, but answers as no terminal.
  void no_terminal(const std::string& name);
  // serial/by-id/link -> ../../name.
  void stable_name(const std::string& link, const std::string& name);
  // The USB device of the port in sysfs (interface directory under it, the
  // port's node under that, class/tty/name/device leading there).
  void usb(const std::string& name, const UsbAdapter& a);
  // A ttyS with its UART type in sysfs (0: none).
  void uart(const std::string& name, int type);

 private:
  TempDir dir_{"tq58ports"};
  std::vector<std::unique_ptr<platform::PtyDevice>> ptys_;
  int usb_devices_ = 0;
};

}  // namespace testfiles
