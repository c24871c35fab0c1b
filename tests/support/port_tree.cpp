/*
 * Builds a /dev and a /sys under one temporary directory from plain files, symbolic links and real
 * pseudo-terminals. The constructor makes the parent directories that the later calls rely on. The
 * usb and uart calls write only the sysfs side of a port, whatever stands under its name in dev.
 */
#include "support/port_tree.h"

#include <filesystem>
#include <fstream>

namespace testfiles {

namespace fs = std::filesystem;

PortTree::PortTree() {
  fs::create_directories(dev() + "/serial/by-id");
  fs::create_directories(sys() + "/class/tty");
}

std::string PortTree::terminal(const std::string& name) {
  auto pty = std::make_unique<platform::PtyDevice>();
  if (pty->open() != 0) return "";
  const std::string target = pty->path();
  fs::create_symlink(target, path(name));
  // The tree owns the pseudo-terminal, which thus outlives this call.
  ptys_.push_back(std::move(pty));
  return target;
}

void PortTree::no_terminal(const std::string& name) { std::ofstream(path(name)) << ""; }

void PortTree::stable_name(const std::string& link, const std::string& name) {
  fs::create_symlink("../../" + name, dev() + "/serial/by-id/" + link);
}

void PortTree::usb(const std::string& name, const UsbAdapter& a) {
  // The first call, for ttyUSB0, makes device 1-1 with the node 1-1/1-1:1.0/ttyUSB0; the counter
  // keeps adapters in separate directories.
  const std::string bus = "devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(++usb_devices_);
  const fs::path device = fs::path(sys()) / bus;
  const fs::path node = device / ("1-" + std::to_string(usb_devices_) + ":1.0") / name;
  fs::create_directories(node / "tty" / name);
  const std::pair<const char*, const std::string*> attributes[] = {{"idVendor", &a.vendor_id},
                                                                   {"idProduct", &a.product_id},
                                                                   {"manufacturer", &a.manufacturer},
                                                                   {"product", &a.product},
                                                                   {"serial", &a.serial}};
  // An empty field leaves no file at all, not an empty one.
  for (const auto& [file, value] : attributes)
    if (!value->empty()) std::ofstream(device / file) << *value << "\n";
  fs::create_directories(fs::path(sys()) / "class/tty" / name);
  // The link is resolved from class/tty/name, so it climbs ../../../ to sys and goes down through
  // devices.
  fs::create_symlink(fs::relative(node, fs::path(sys()) / "class/tty" / name),
                     fs::path(sys()) / "class/tty" / name / "device");
}

void PortTree::uart(const std::string& name, int type) {
  fs::create_directories(fs::path(sys()) / "class/tty" / name);
  std::ofstream(fs::path(sys()) / "class/tty" / name / "type") << type << "\n";
}

}  // namespace testfiles
