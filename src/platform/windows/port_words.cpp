#include "port_words.h"

#include <cctype>

namespace platform {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool hex4(const std::string& s, std::size_t at) {
  if (at + 4 > s.size()) return false;
  for (std::size_t i = at; i < at + 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// The four hex digits after "VID_" (or "PID_"), small as Linux gives them.
std::string id_after(const std::string& id, const char* key) {
  const std::string u = upper(id);
  const std::size_t at = u.find(key);
  if (at == std::string::npos || !hex4(u, at + 4)) return "";
  std::string digits = id.substr(at + 4, 4);
  for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return digits;
}

// The serial number of a USB device is the last part of its instance id
// ("USB\VID_0403&PID_6001\A50285BI"); Windows makes one up with "&" in it
// ("5&2c3b1a0&0&2") for a device that has none.
std::string usb_serial(const std::string& instance_id) {
  if (upper(instance_id).rfind("USB\\", 0) != 0) return "";
  const std::size_t slash = instance_id.rfind('\\');
  if (slash == std::string::npos || slash < 4) return "";
  const std::string last = instance_id.substr(slash + 1);
  return last.find('&') == std::string::npos ? last : "";
}

}  // namespace

void describe_port(const DeviceAnswers& a, PortInfo& port) {
  // The ids are on the port itself (USB\VID_...), on its bus driver's id
  // (FTDIBUS\VID_0403+PID_6001+...) or on the USB device above it.
  for (const std::string* id : {&a.hardware_id, &a.instance_id, &a.parent_id}) {
    if (port.usb.vendor_id.empty()) {
      port.usb.vendor_id = id_after(*id, "VID_");
      port.usb.product_id = port.usb.vendor_id.empty() ? "" : id_after(*id, "PID_");
      if (port.usb.product_id.empty()) port.usb.vendor_id.clear();
    }
  }
  if (port.usb.vendor_id.empty()) {
    port.description = a.friendly_name.empty() ? a.description : a.friendly_name;
    return;
  }
  // "(Standard port types)" and the like name the driver's author, not the
  // adapter's maker.
  if (!a.manufacturer.empty() && a.manufacturer[0] != '(') port.usb.manufacturer = a.manufacturer;
  port.usb.product = a.description;
  port.usb.serial = usb_serial(a.instance_id);
  if (port.usb.serial.empty()) port.usb.serial = usb_serial(a.parent_id);
}

}  // namespace platform
