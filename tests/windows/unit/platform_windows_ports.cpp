// What k52 ports says of the device installer's answers, for adapters Wine
// does not have, and the names a port is opened by.
#include <gtest/gtest.h>

#include "port_words.h"
#include "serial_port.h"

namespace {

// Made-up device answers go through describe_port, and the USB facts and description that come
// back are compared field by field, so no real adapter is needed. The other tests cover names:
// which spellings become a device path, which pass through unchanged, when two spellings share one
// claim, and the default port for each index.
TEST(WindowsPortWords, TheInstallersAnswersBecomeTheAdaptersFacts) {
  struct Case {
    const char* what;
    // Filled by position: port name, display name, maker, device description, hardware id, the
    // device's own instance id, and that of the device above it, which may be empty.
    platform::DeviceAnswers answers;
    platform::UsbFacts usb;
    // Empty when USB ids are found; otherwise the display name, or the device description when
    // that is empty, as in the last case.
    const char* description;
  };
  // The FTDI instance id ends in A50285BIA, one letter more than the serial expected, which is the
  // parent's A50285BI. Ids come out in lower case: 067B gives 067b. In VID_12G4 the G is no
  // hexadecimal digit.
  const Case cases[] = {
      {"an FTDI cable: the ids on its bus driver's name, the serial on the USB device above it",
       {"COM3", "USB Serial Port (COM3)", "FTDI", "USB Serial Port", "FTDIBUS\\COMPORT&VID_0403&PID_6001",
        "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", "USB\\VID_0403&PID_6001\\A50285BI"},
       {"FTDI", "USB Serial Port", "A50285BI", "0403", "6001"},
       ""},
      {"a Prolific cable without a serial number: Windows' made-up one is left out",
       {"COM4", "Prolific USB-to-Serial Comm Port (COM4)", "Prolific", "Prolific USB-to-Serial Comm Port",
        "USB\\VID_067B&PID_2303&REV_0300", "USB\\VID_067B&PID_2303\\5&2C3B1A0&0&2", "USB\\ROOT_HUB30\\4&1&0"},
       {"Prolific", "Prolific USB-to-Serial Comm Port", "", "067b", "2303"},
       ""},
      {"a modem to USB with Windows' own driver: no maker of its own",
       {"COM5", "USB Serial Device (COM5)", "(Standard port types)", "USB Serial Device",
        "USB\\VID_2341&PID_0043&REV_0001", "USB\\VID_2341&PID_0043\\85734323430351F0E1E1", ""},
       {"", "USB Serial Device", "85734323430351F0E1E1", "2341", "0043"},
       ""},
      {"the port on the board: its name only",
       {"COM1", "Communications Port (COM1)", "(Standard port types)", "Communications Port", "ACPI\\PNP0501",
        "ACPI\\PNP0501\\0", "ACPI\\PNP0A08\\0"},
       {},
       "Communications Port (COM1)"},
      {"a broken id is no USB id",
       {"COM6", "", "", "Virtual Port", "ROOT\\VID_12G4&PID_1", "ROOT\\PORTS\\0000", ""},
       {},
       "Virtual Port"},
  };
  for (const Case& c : cases) {
    platform::PortInfo p;
    platform::describe_port(c.answers, p);
    EXPECT_EQ(p.usb.manufacturer, c.usb.manufacturer) << c.what;
    EXPECT_EQ(p.usb.product, c.usb.product) << c.what;
    EXPECT_EQ(p.usb.serial, c.usb.serial) << c.what;
    EXPECT_EQ(p.usb.vendor_id, c.usb.vendor_id) << c.what;
    EXPECT_EQ(p.usb.product_id, c.usb.product_id) << c.what;
    EXPECT_EQ(p.description, c.description) << c.what;
  }
}

TEST(WindowsPortNames, ComPortsOpenByTheirDeviceName) {
  // Unescaped, the first result is \\.\COM3, the form Windows needs from COM10 up. A name with no
  // number after COM, or with a directory before it, comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"COM3", "\\\\.\\COM3"}, {"com12", "\\\\.\\COM12"}, {"\\\\.\\COM7", "\\\\.\\COM7"}, {"COM", "COM"},
      {"COMX", "COMX"},        {"LPT1", "LPT1"},          {"C:\\x\\COM1", "C:\\x\\COM1"},
  };
  for (const auto& [given, opened] : cases) EXPECT_EQ(platform::device_name(given), opened) << given;
  // One claim for a port however it is named.
  EXPECT_EQ(platform::claim_name("com3"), platform::claim_name("\\\\.\\COM3"));
  // These differ only by a digit in the middle, so a claim must keep the whole number.
  EXPECT_NE(platform::claim_name("COM3"), platform::claim_name("COM13"));
}

TEST(WindowsPortNames, TheProgramsPortsAreComOneToFour) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(platform::default_serial_port(i), "COM" + std::to_string(i + 1));
}

}  // namespace
