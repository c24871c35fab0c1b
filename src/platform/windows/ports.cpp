// The COM ports of this machine: every name in the registry's SERIALCOMM
// key, what the device installer (SetupAPI) knows of each, and whether
// this program could take it now.
#include "platform/ports.h"

// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "os.h"
#include "port_words.h"
#include "serial_port.h"

namespace platform {

// Windows has no device files with owners and modes.
DeviceAccess device_access(const std::string&) { return {}; }
std::string access_fix(const DeviceAccess&) { return {}; }

std::string where_cables_appear() {
  return "a USB cable shows as a COM port in Device Manager once it is plugged in and its driver is installed";
}

namespace {

// The names come in the registry's own order and may repeat; find_serial_ports() sorts them and
// drops repeats. A key that cannot be opened gives an empty list, not an error.
std::vector<std::string> registry_ports() {
  std::vector<std::string> names;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return names;
  for (DWORD i = 0;; ++i) {
    wchar_t value_name[256];
    // Both lengths are set anew on each pass, because RegEnumValueW overwrites them with the sizes
    // it found.
    DWORD name_len = 256;
    wchar_t data[256];
    DWORD data_len = sizeof data, type = 0;
    const LONG r =
        RegEnumValueW(key, i, value_name, &name_len, nullptr, &type, reinterpret_cast<BYTE*>(data), &data_len);
    if (r == ERROR_NO_MORE_ITEMS) break;
    // A value that is too long or no string is passed over, and the index still moves on, so one
    // odd entry does not end the list.
    if (r != ERROR_SUCCESS || type != REG_SZ) continue;
    // Registry strings need not end in a zero, so the search for one stops at the data's length:
    // "COM3" stored with its zero is 10 bytes, 5 characters looked at, 4 kept.
    names.push_back(narrow(std::wstring(data, wcsnlen(data, data_len / sizeof(wchar_t)))));
  }
  RegCloseKey(key);
  return names;
}

std::string property(HDEVINFO set, SP_DEVINFO_DATA& dev, DWORD which) {
  // The buffer starts as zeros and the call is offered two bytes less than its 1024, so the last
  // character stays zero and the text always ends. A property that does not fit gives "".
  wchar_t buf[512] = {};
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(set, &dev, which, &type, reinterpret_cast<BYTE*>(buf), sizeof buf - 2,
                                         nullptr))
    return "";
  return narrow(buf);  // the first string of a list
}

std::string instance_id(DEVINST inst) {
  wchar_t buf[MAX_DEVICE_ID_LEN + 1] = {};
  return CM_Get_Device_IDW(inst, buf, MAX_DEVICE_ID_LEN, 0) == CR_SUCCESS ? narrow(buf) : "";
}

// What the device installer says of every present port, by its COM name.
std::map<std::string, DeviceAnswers> installer_answers() {
  std::map<std::string, DeviceAnswers> out;
  HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return out;
  SP_DEVINFO_DATA dev{};
  // SetupAPI refuses the structure unless its size is filled in first.
  dev.cbSize = sizeof dev;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &dev); ++i) {
    DeviceAnswers a;
    HKEY key = SetupDiOpenDevRegKey(set, &dev, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key != INVALID_HANDLE_VALUE) {
      wchar_t name[64] = {};
      DWORD size = sizeof name - 2, type = 0;
      if (RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS &&
          type == REG_SZ)
        a.port_name = narrow(name);
      RegCloseKey(key);
    }
    // The map is keyed by port name, so a device without one could never be looked up.
    if (a.port_name.empty()) continue;
    a.friendly_name = property(set, dev, SPDRP_FRIENDLYNAME);
    a.manufacturer = property(set, dev, SPDRP_MFG);
    a.description = property(set, dev, SPDRP_DEVICEDESC);
    a.hardware_id = property(set, dev, SPDRP_HARDWAREID);
    a.instance_id = instance_id(dev.DevInst);
    DEVINST parent = 0;
    if (CM_Get_Parent(&parent, dev.DevInst, 0) == CR_SUCCESS) a.parent_id = instance_id(parent);
    out[a.port_name] = a;
  }
  SetupDiDestroyDeviceInfoList(set);
  return out;
}

// "COM10" gives 10; a name of three characters or fewer gives 0, as does one without digits after
// the third.
int port_number(const std::string& name) { return name.size() > 3 ? std::atoi(name.c_str() + 3) : 0; }

}  // namespace

SerialPorts find_serial_ports(const PortRoots&) {
  SerialPorts out;
  std::vector<std::string> names = registry_ports();
  // Sorted by number, COM10 comes after COM9, not before COM2 as text would have it. std::unique
  // drops only neighbouring repeats, so it has to follow the sort.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return port_number(a) < port_number(b); });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  const std::map<std::string, DeviceAnswers> answers = installer_answers();
  for (const std::string& name : names) {
    PortInfo p;
    p.path = name;
    p.name = name;
    // The registry decides which ports are listed: one the installer does not know still appears,
    // with just its name.
    if (auto it = answers.find(name); it != answers.end()) describe_port(it->second, p);
    HANDLE h = port_claimed(name) ? INVALID_HANDLE_VALUE
                                  : CreateFileW(wide(device_name(name)).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                                nullptr, OPEN_EXISTING, 0, nullptr);
    // Asked a second time, since another program may have claimed the port between the first look
    // and the failed open.
    if (h == INVALID_HANDLE_VALUE && port_claimed(name)) {
      p.state = PortState::IN_USE;
    } else if (h != INVALID_HANDLE_VALUE) {
      // The open was only a trial; holding the handle would keep others off the port.
      CloseHandle(h);
    } else {
      const DWORD e = GetLastError();
      if (e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION) {
        p.state = PortState::IN_USE;
      } else {
        p.state = PortState::FAILED;
        p.error = errno_of(e);
      }
    }
    out.devices.push_back(p);
  }
  return out;
}

}  // namespace platform
