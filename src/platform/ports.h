// The serial ports of this machine as a dealer looks for the radio cable:
// the names under /dev/serial/by-id that stay the same across plugging, the
// ttyS, ttyUSB and ttyACM devices that answer as terminals, what sysfs tells
// of the USB adapter behind one, and whether this user may open it now.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Where to look: the system's /dev and /sys, or trees a test makes.
struct PortRoots {
  std::string dev = "/dev";
  std::string sys = "/sys";
};

// Who may open a device file, and where the user stands.
struct DeviceAccess {
  bool known = false;            // the file could be looked at
  unsigned mode = 0;             // its permission bits
  std::string owner, group;      // names (numbers when the system has none)
  bool mine = false;             // the user owns it
  bool in_group = false;         // this login session has its group
  bool listed_in_group = false;  // the group lists the user (joined after this login)
};

// The access of the device at path, for the user who runs the program.
DeviceAccess device_access(const std::string& path);

// In words, what this user has to do to open a device of that access: the
// group to join (or to log in again for), or, when no group gives access,
// its owner and mode. "" when the access does not explain a refusal.
std::string access_fix(const DeviceAccess& a);

// The USB adapter behind a port, from its sysfs attributes ("" where there
// is none).
struct UsbFacts {
  std::string manufacturer, product, serial, vendor_id, product_id;
  bool any() const { return !vendor_id.empty() || !manufacturer.empty() || !product.empty(); }
};

enum class PortState {
  FREE,       // this program could take it now
  IN_USE,     // another program holds it
  NO_ACCESS,  // this user may not open it
  FAILED,     // it refused for another reason (error says which)
};

struct PortInfo {
  std::string path;  // the device: <dev>/ttyUSB0
  std::string name;  // ttyUSB0
  UsbFacts usb;
  PortState state = PortState::FREE;
  int error = 0;        // the system's error number for NO_ACCESS and FAILED
  DeviceAccess access;  // for NO_ACCESS
  // What the system calls a port that is no USB adapter ("Communications
  // Port (COM1)"); "" where it has no name for it.
  std::string description;
};

// A name of /dev/serial/by-id and the device it leads to.
struct StableName {
  std::string path, target;
  bool dangling = false;  // the link leads to nothing (the device went)
};

struct SerialPorts {
  std::vector<StableName> by_id;  // by name
  std::vector<PortInfo> devices;  // ttyS, then ttyACM, then ttyUSB, each by number
};

// Every serial port there is. A device is tried by opening it without
// waiting (and let go at once): one that does not answer as a terminal (a
// ttyS without a UART behind it) is left out; one this user may not open is
// listed when sysfs says a UART or USB device is there.
SerialPorts find_serial_ports(const PortRoots& roots = {});

// Where a cable shows up once it is plugged in, for a machine that has no
// serial port at all.
std::string where_cables_appear();

}  // namespace platform
