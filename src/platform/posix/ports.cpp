#include "platform/ports.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/system.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string user_name(uid_t uid) {
  if (struct passwd* p = ::getpwuid(uid)) return p->pw_name;
  return std::to_string(uid);
}

std::string mode_text(unsigned mode) {
  char b[8];
  std::snprintf(b, sizeof b, "%04o", mode & 07777);
  return b;
}

// The first line of a sysfs attribute, "" when there is none. Only a plain
// file is read, and only its first bytes: a FIFO or a device put in its
// place (/dev/zero) neither blocks nor fills the memory.
std::string attribute(const fs::path& file) {
  constexpr std::size_t LIMIT = 4096;  // a sysfs attribute is one page at most
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st;
  std::string line;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buf[LIMIT];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) line.assign(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// ttyS, ttyACM, ttyUSB and the number after it; false for any other name.
bool port_name(const std::string& name, int& kind, long& number) {
  static const char* const kinds[] = {"ttyS", "ttyACM", "ttyUSB"};
  for (int k = 0; k < 3; ++k) {
    const std::string prefix = kinds[k];
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    kind = k;
    number = std::stol(digits);
    return true;
  }
  return false;
}

// The USB device above the port's own sysfs node: the first directory up
// the chain that has a vendor id.
UsbFacts usb_facts(const PortRoots& roots, const std::string& name) {
  UsbFacts u;
  std::error_code ec;
  const fs::path sys = fs::weakly_canonical(roots.sys, ec);
  fs::path at = fs::canonical(fs::path(roots.sys) / "class/tty" / name / "device", ec);
  if (ec) return u;
  for (; !at.empty() && at != sys && at != at.parent_path(); at = at.parent_path()) {
    if (!fs::exists(at / "idVendor", ec)) continue;
    u.vendor_id = attribute(at / "idVendor");
    u.product_id = attribute(at / "idProduct");
    u.manufacturer = attribute(at / "manufacturer");
    u.product = attribute(at / "product");
    u.serial = attribute(at / "serial");
    break;
  }
  return u;
}

// sysfs knows of something behind the port: a UART (a ttyS whose type is
// not 0, "unknown") or any device of its own.
bool hardware_behind(const PortRoots& roots, const std::string& name, int kind) {
  const fs::path node = fs::path(roots.sys) / "class/tty" / name;
  std::error_code ec;
  if (kind == 0 && fs::exists(node / "type", ec)) return attribute(node / "type") != "0";
  return fs::exists(node / "device", ec) || !fs::exists(node, ec);
}

// Opens the device without waiting for a carrier and lets it go again.
// false when it is to be left out: nothing answers there as a terminal.
bool probe(PortInfo& p, const PortRoots& roots, int kind) {
  const int fd = ::open(p.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    p.error = errno;
    switch (errno) {
      case EACCES:
      case EPERM:
        p.state = PortState::NO_ACCESS;
        p.access = device_access(p.path);
        return hardware_behind(roots, p.name, kind);
      case EBUSY:  // another program has it for itself alone
        p.state = PortState::IN_USE;
        return true;
      case EIO:
      case ENXIO:
      case ENODEV:
      case ENOENT:
        return false;
      default:
        p.state = PortState::FAILED;
        return true;
    }
  }
  bool keep = ::isatty(fd) == 1;
  if (keep && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      p.state = PortState::IN_USE;
    } else {
      p.state = PortState::FAILED;
      p.error = errno;
    }
  }
  ::close(fd);  // also lets our lock go
  return keep;
}

}  // namespace

DeviceAccess device_access(const std::string& path) {
  DeviceAccess a;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return a;
  a.known = true;
  a.mode = st.st_mode & 07777;
  a.owner = user_name(st.st_uid);
  a.mine = st.st_uid == ::geteuid();
  const struct group* g = ::getgrgid(st.st_gid);
  a.group = g ? g->gr_name : std::to_string(st.st_gid);
  if (g) {
    const std::string me = user_name(::geteuid());
    for (char** m = g->gr_mem; m && *m; ++m)
      if (me == *m) a.listed_in_group = true;
  }
  a.in_group = ::getegid() == st.st_gid;
  const int n = ::getgroups(0, nullptr);
  if (n > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
      if (groups[static_cast<std::size_t>(i)] == st.st_gid) a.in_group = true;
  }
  return a;
}

std::string access_fix(const DeviceAccess& a) {
  if (!a.known) return "";
  const std::string mode = mode_text(a.mode);
  if (a.mine) {
    if ((a.mode & 0600) == 0600) return "";
    return "its mode " + mode + " keeps even its owner (you) out";
  }
  if ((a.mode & 0060) == 0060) {
    if (a.in_group) return "";
    if (a.listed_in_group) return "you are in group " + a.group + " since your last login: log in again";
    return "you must be a member of group " + a.group + ": sudo adduser $USER " + a.group + ", then log in again";
  }
  return "only its owner " + a.owner + " may open it (mode " + mode +
         "); an administrator can give it to a group such as dialout with a udev rule";
}

std::string where_cables_appear() { return "a USB cable shows as /dev/ttyUSB0 or /dev/ttyACM0 once it is plugged in"; }

SerialPorts find_serial_ports(const PortRoots& roots) {
  SerialPorts out;
  std::vector<DirEntry> entries;
  const std::string by_id = roots.dev + "/serial/by-id";
  // Read without following the links: one whose device went is listed too.
  std::error_code listed;
  for (fs::directory_iterator d(by_id, listed), end; !listed && d != end; d.increment(listed)) {
    StableName s{by_id + "/" + d->path().filename().string(), ""};
    std::error_code ec;
    const fs::path target = fs::read_symlink(s.path, ec);
    if (!ec) s.target = (target.is_absolute() ? target : (fs::path(by_id) / target).lexically_normal()).string();
    s.dangling = !ec && !fs::exists(s.path, ec);
    out.by_id.push_back(s);
  }
  std::sort(out.by_id.begin(), out.by_id.end(),
            [](const StableName& a, const StableName& b) { return a.path < b.path; });
  struct Found {
    int kind;
    long number;
    PortInfo info;
  };
  std::vector<Found> found;
  if (list_dir(roots.dev, entries)) {
    for (const DirEntry& e : entries) {
      int kind = 0;
      long number = 0;
      if (e.is_dir || !port_name(e.name, kind, number)) continue;
      PortInfo p;
      p.name = e.name;
      p.path = roots.dev + "/" + e.name;
      if (!probe(p, roots, kind)) continue;
      p.usb = usb_facts(roots, p.name);
      found.push_back({kind, number, p});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.kind != b.kind ? a.kind < b.kind : a.number < b.number; });
  for (Found& f : found) out.devices.push_back(std::move(f.info));
  return out;
}

}  // namespace platform
