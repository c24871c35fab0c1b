// The serial ports of the machine on /dev and /sys trees made for the test,
// and the words that tell a user how to get at a device.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/ports.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "support/port_tree.h"

namespace {

using platform::DeviceAccess;
using platform::PortState;

// The group's permission bits decide the advice. In mode 0660 the group digit is 6, read and
// write, so joining the group helps. In 0620 it is 2, write alone, so even a member is told that
// only the owner may open the device. An empty string means that the recorded access gives no
// reason for a refusal.
TEST(AccessFix, TellsTheGroupToJoinOrTheOwnerAndMode) {
  // Marks the record as known and fills the rest from the row. The last row goes round this
  // helper: a default-constructed record must give no advice at all.
  auto access = [](unsigned mode, const char* owner, const char* group, bool mine, bool in, bool listed) {
    DeviceAccess a;
    a.known = true;
    a.mode = mode;
    a.owner = owner;
    a.group = group;
    a.mine = mine;
    // These two can differ. in_group false with listed_in_group true is the user who was added to
    // the group after logging in, and the advice changes from joining to logging in again.
    a.in_group = in;
    a.listed_in_group = listed;
    return a;
  };
  const struct {
    DeviceAccess a;
    std::string words;
  } cases[] = {
      {access(0660, "root", "dialout", false, false, false),
       "you must be a member of group dialout: sudo adduser $USER dialout, then log in again"},
      {access(0660, "root", "dialout", false, false, true),
       "you are in group dialout since your last login: log in again"},
      {access(0660, "root", "dialout", false, true, true), ""},  // the access explains nothing
      {access(0600, "root", "root", false, false, false),
       "only its owner root may open it (mode 0600); an administrator can give it to a group such as dialout with a "
       "udev rule"},
      {access(0620, "root", "tty", false, true, false),  // the group may write but not read
       "only its owner root may open it (mode 0620); an administrator can give it to a group such as dialout with a "
       "udev rule"},
      {access(0000, "me", "me", true, true, true), "its mode 0000 keeps even its owner (you) out"},
      {access(0600, "me", "me", true, false, false), ""},
      {DeviceAccess{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::access_fix(c.a), c.words) << c.a.mode << " " << c.a.group;
}

// The error is built by hand, so no open has to be refused. The words in brackets come from
// looking up the access of the path given to serial_error_text.
TEST(AccessFix, IsWhatAPermissionFailureOfThePortSays) {
  const testfiles::TempDir tmp("tq58access");
  const std::string dev = tmp.at("ttyUSB0");
  std::ofstream(dev) << "";
  // Mode 0 on a file of the user's own gives the case where even the owner is kept out.
  ASSERT_EQ(chmod(dev.c_str(), 0), 0);
  const DeviceAccess a = platform::device_access(dev);
  ASSERT_TRUE(a.known);
  EXPECT_TRUE(a.mine);
  EXPECT_EQ(a.mode, 0u);
  EXPECT_EQ(a.owner, getpwuid(geteuid())->pw_name);
  EXPECT_EQ(platform::serial_error_text({platform::SerialError::PERMISSION, EACCES}, dev),
            dev + ": permission denied (its mode 0000 keeps even its owner (you) out)");
  // With no file at this path there is no access to explain, so the text ends after the plain
  // refusal.
  EXPECT_EQ(platform::serial_error_text({platform::SerialError::PERMISSION, EACCES}, tmp.at("none")),
            tmp.at("none") + ": permission denied");
}

TEST(SerialPorts, ListsTheStableNamesAndTheTerminalsWithTheirUsbAdapters) {
  testfiles::PortTree t;
  ASSERT_TRUE(t.ok());
  ASSERT_FALSE(t.terminal("ttyUSB0").empty());
  ASSERT_FALSE(t.terminal("ttyACM0").empty());
  ASSERT_FALSE(t.terminal("ttyS10").empty());
  ASSERT_FALSE(t.terminal("ttyS2").empty());
  t.no_terminal("ttyS0");                       // opens, but is no terminal: left out
  t.no_terminal("ttyUSBx");                     // no device name
  ASSERT_FALSE(t.terminal("console").empty());  // a terminal, but no serial port's name
  t.stable_name("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");
  t.usb("ttyUSB0", {"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"});
  t.usb("ttyACM0", {"067b", "2303", "", "", ""});
  t.uart("ttyS2", 4);

  // Must stay open across the first scan: it is what makes ttyACM0 come back as IN_USE.
  platform::PosixSerialPort holder;  // another program has the ACM port
  ASSERT_TRUE(holder.open(t.path("ttyACM0")).ok());

  const platform::SerialPorts found = platform::find_serial_ports({t.dev(), t.sys()});
  ASSERT_EQ(found.by_id.size(), 1u);
  EXPECT_EQ(found.by_id[0].path, t.dev() + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  // The stable name is a link; its target is reported as the full path of the terminal, so it can
  // be matched with an entry in devices.
  EXPECT_EQ(found.by_id[0].target, t.path("ttyUSB0"));

  std::vector<std::string> names;
  for (const platform::PortInfo& p : found.devices) names.push_back(p.name);
  // This is not plain string order, which would put ttyACM0 first and ttyS10 before ttyS2. The
  // ttyS ports lead, and the numbers in the names count as numbers, so 2 comes before 10.
  EXPECT_EQ(names, (std::vector<std::string>{"ttyS2", "ttyS10", "ttyACM0", "ttyUSB0"}));
  // Stops the test before the fixed indexes below could run past the end.
  ASSERT_EQ(found.devices.size(), 4u);
  const platform::PortInfo& usb = found.devices[3];
  EXPECT_EQ(usb.path, t.path("ttyUSB0"));
  EXPECT_EQ(usb.state, PortState::FREE);
  EXPECT_EQ(usb.usb.manufacturer, "FTDI");
  EXPECT_EQ(usb.usb.product, "FT232R USB UART");
  EXPECT_EQ(usb.usb.serial, "A50285BI");
  EXPECT_EQ(usb.usb.vendor_id + ":" + usb.usb.product_id, "0403:6001");
  const platform::PortInfo& acm = found.devices[2];
  EXPECT_EQ(acm.state, PortState::IN_USE);
  EXPECT_EQ(acm.usb.vendor_id, "067b");
  // Vendor and product numbers alone are enough for any(); this adapter has no manufacturer,
  // product or serial text.
  EXPECT_TRUE(acm.usb.any());
  EXPECT_FALSE(found.devices[0].usb.any());  // a UART on the board
  EXPECT_EQ(found.devices[0].state, PortState::FREE);

  holder.close();  // and the probe itself leaves every port free
  // The tree has not changed, so index 2 is still ttyACM0.
  EXPECT_EQ(platform::find_serial_ports({t.dev(), t.sys()}).devices[2].state, PortState::FREE);
  EXPECT_TRUE(holder.open(t.path("ttyUSB0")).ok());
}

TEST(SerialPorts, NoneWhereThereAreNone) {
  testfiles::PortTree t;
  // The tree exists but has no ports in it; further down, the directories themselves are missing.
  // Both give empty lists.
  const platform::SerialPorts found = platform::find_serial_ports({t.dev(), t.sys()});
  EXPECT_TRUE(found.by_id.empty());
  EXPECT_TRUE(found.devices.empty());
  const platform::SerialPorts nowhere = platform::find_serial_ports({t.dev() + "/none", t.sys() + "/none"});
  EXPECT_TRUE(nowhere.devices.empty());
}

TEST(SerialPorts, TwoNamesOfOneDeviceAreOne) {
  testfiles::PortTree t;
  t.terminal("ttyUSB0");
  t.terminal("ttyUSB1");
  t.stable_name("usb-X", "ttyUSB0");
  EXPECT_TRUE(platform::same_file(t.dev() + "/serial/by-id/usb-X", t.path("ttyUSB0")));
  EXPECT_FALSE(platform::same_file(t.path("ttyUSB1"), t.path("ttyUSB0")));
  // Equal path strings are not enough: a file that does not exist is not the same file even as
  // itself.
  EXPECT_FALSE(platform::same_file(t.path("none"), t.path("none")));
}

}  // namespace
