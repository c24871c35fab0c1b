// What Windows' device installer (SetupAPI) tells of a COM port, turned
// into the facts k52 ports shows: kept apart from the API calls so that
// a test can give it the answers of adapters Wine does not have.
#pragma once

#include <string>

#include "platform/ports.h"

namespace platform {

// The answers for one device of the Ports class.
struct DeviceAnswers {
  std::string port_name;      // its PortName value: "COM3"
  std::string friendly_name;  // SPDRP_FRIENDLYNAME: "USB Serial Port (COM3)"
  std::string manufacturer;   // SPDRP_MFG: "FTDI"
  std::string description;    // SPDRP_DEVICEDESC: "USB Serial Port"
  std::string hardware_id;    // the first of SPDRP_HARDWAREID: "FTDIBUS\COMPORT&VID_0403&PID_6001"
  std::string instance_id;    // the device's own: "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000"
  std::string parent_id;      // its parent's, for an adapter behind a USB device: "USB\VID_0403&PID_6001\A50285BI"
};

// The USB adapter behind the port (nothing for a port on the board) and the
// description of one that is no USB adapter, into `port`.
void describe_port(const DeviceAnswers& answers, PortInfo& port);

}  // namespace platform
