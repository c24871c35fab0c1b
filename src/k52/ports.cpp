// ports: the serial ports of this machine, one device a line first (the
// shell completion offers them after --port), each with where it leads, the
// USB adapter behind it and whether this user can take it now.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/names.h"
#include "k52/commands.h"
#include "k52/session.h"
#include "platform/ports.h"

namespace k52 {

namespace {

std::string state_text(const platform::PortInfo& p) {
  switch (p.state) {
    case platform::PortState::FREE:
      return "free";
    case platform::PortState::IN_USE:
      return "in use by another program";
    case platform::PortState::NO_ACCESS: {
      const std::string fix = platform::access_fix(p.access);
      return "not open to you" + (fix.empty() ? std::string() : " (" + fix + ")");
    }
    case platform::PortState::FAILED:
      return std::string("cannot be opened: ") + std::strerror(p.error);
  }
  return "";
}

std::string usb_text(const platform::UsbFacts& u) {
  std::string text = u.manufacturer;
  if (!u.product.empty()) text += (text.empty() ? "" : " ") + u.product;
  if (!u.serial.empty()) text += (text.empty() ? "" : ", ") + std::string("serial ") + u.serial;
  if (!u.vendor_id.empty()) text += (text.empty() ? "" : ", ") + std::string("USB ") + u.vendor_id + ":" + u.product_id;
  return shown_name(text);
}

// The system's own trees unless the environment names others (tests).
platform::PortRoots roots() {
  platform::PortRoots r;
  if (const char* dev = std::getenv("K52_DEV_DIR"); dev && *dev) r.dev = dev;
  if (const char* sys = std::getenv("K52_SYSFS_DIR"); sys && *sys) r.sys = sys;
  return r;
}

}  // namespace

int cmd_ports(const Args&) {
  const platform::SerialPorts ports = platform::find_serial_ports(roots());
  for (const platform::StableName& s : ports.by_id)
    std::printf("%s\t-> %s%s\n", shown_name(s.path).c_str(), s.target.empty() ? "?" : shown_name(s.target).c_str(),
                s.dangling ? ", which is not there (a dangling link)" : "");
  for (const platform::PortInfo& p : ports.devices) {
    std::string line = shown_name(p.path) + "\t" + state_text(p);
    if (p.usb.any())
      line += "; " + usb_text(p.usb);
    else if (!p.description.empty())
      line += "; " + shown_name(p.description);
    std::printf("%s\n", line.c_str());
  }
  if (ports.by_id.empty() && ports.devices.empty())
    error("no serial port found (" + platform::where_cables_appear() + ")");
  return stdout_written();
}

}  // namespace k52
