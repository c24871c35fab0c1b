// The COM ports of this machine: every name in the registry's SERIALCOMM
// key, and whether this program could take it now.
#include "platform/ports.h"

#include <windows.h>

#include <algorithm>

#include "os.h"
#include "serial_port.h"

namespace platform {

// Windows has no device files with owners and modes.
DeviceAccess device_access(const std::string&) { return {}; }
std::string access_fix(const DeviceAccess&) { return {}; }

namespace {

std::vector<std::string> registry_ports() {
  std::vector<std::string> names;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return names;
  for (DWORD i = 0;; ++i) {
    wchar_t value_name[256];
    DWORD name_len = 256;
    wchar_t data[256];
    DWORD data_len = sizeof data, type = 0;
    const LONG r = RegEnumValueW(key, i, value_name, &name_len, nullptr, &type, reinterpret_cast<BYTE*>(data), &data_len);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || type != REG_SZ) continue;
    names.push_back(narrow(std::wstring(data, wcsnlen(data, data_len / sizeof(wchar_t)))));
  }
  RegCloseKey(key);
  return names;
}

int port_number(const std::string& name) {
  return name.size() > 3 ? std::atoi(name.c_str() + 3) : 0;
}

}  // namespace

SerialPorts find_serial_ports(const PortRoots&) {
  SerialPorts out;
  std::vector<std::string> names = registry_ports();
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return port_number(a) < port_number(b); });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    PortInfo p;
    p.path = name;
    p.name = name;
    HANDLE h = CreateFileW(wide(device_name(name)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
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
