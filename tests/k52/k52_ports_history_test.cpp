// k52 ports on /dev and /sys trees made for the test, and k52 history on a
// history directory made for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "k52_run.h"
#include "platform/serial.h"
#include "support/port_tree.h"

using k52test::Result;
using k52test::Workdir;

namespace {

// A sysfs attribute of a megabyte on one line.
void megabyte_line(const std::string& path) { std::ofstream(path) << std::string(1 << 20, 'x') << "\n"; }

// The output is compared whole, so the order counts too: the stable name first, then ttyACM0
// before ttyUSB0, though ttyUSB0 was made first. ttyS0, made with no_terminal, must not show up at
// all.
TEST(K52Ports, OneDeviceALineWithWhereItLeadsItsAdapterAndWhetherItIsFree) {
  testfiles::PortTree t;
  ASSERT_FALSE(t.terminal("ttyUSB0").empty());
  ASSERT_FALSE(t.terminal("ttyACM0").empty());
  t.no_terminal("ttyS0");
  t.stable_name("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");
  t.usb("ttyUSB0", {"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"});
  // Keeps ttyACM0 open while k52 runs, which is what gives that device "in use by another
  // program"; it must outlive the run.
  platform::PosixSerialPort holder;
  ASSERT_TRUE(holder.open(t.path("ttyACM0")).ok());
  Workdir w;
  w.env = {"K52_DEV_DIR=" + t.dev(), "K52_SYSFS_DIR=" + t.sys()};
  const Result r = w.k52({"ports"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, t.dev() + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\t-> " + t.path("ttyUSB0") +
                       "\n" + t.path("ttyACM0") + "\tin use by another program\n" + t.path("ttyUSB0") +
                       "\tfree; FTDI FT232R USB UART, serial A50285BI, USB 0403:6001\n");
  EXPECT_EQ(r.err, "");

  // An empty tree is no failure: status 0, nothing on standard output, and the remark on standard
  // error, where it can't be taken for a device line.
  testfiles::PortTree none;
  w.env = {"K52_DEV_DIR=" + none.dev(), "K52_SYSFS_DIR=" + none.sys()};
  const Result empty = w.k52({"ports"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
  EXPECT_NE(empty.err.find("no serial port found"), std::string::npos) << empty.err;
}

// An adapter's attributes that are a FIFO (nobody writes), /dev/zero (no
// end) and a file of a megabyte: each is read without waiting and only so
// far. A stable name whose device went is said to lead nowhere.
TEST(K52Ports, OddAttributesAndADanglingStableName) {
  testfiles::PortTree t;
  ASSERT_FALSE(t.terminal("ttyUSB0").empty());
  // The three empty texts leave manufacturer, product and serial to be made by hand below; mkfifo
  // and create_symlink both fail on a path that already exists.
  t.usb("ttyUSB0", {"0403", "6001", "", "", ""});
  const std::string device = t.sys() + "/devices/pci0000:00/0000:00:14.0/usb1/1-1";
  ASSERT_EQ(mkfifo((device + "/manufacturer").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", device + "/product");
  megabyte_line(device + "/serial");
  t.stable_name("usb-gone-if00-port0", "ttyUSB7");
  Workdir w;
  w.env = {"K52_DEV_DIR=" + t.dev(), "K52_SYSFS_DIR=" + t.sys()};
  // Started in the background, because a k52 that waited on the FIFO or read /dev/zero to its end
  // would hang the test. The loop looks 100 times, 100 ms apart, so it gives up after about 10 s.
  const int pid = w.start({"ports"});
  for (int i = 0; i < 100 && !w.ended(pid); ++i) usleep(100 * 1000);
  if (!w.ended(pid)) {
    ::kill(pid, SIGKILL);
    w.finish(pid);
    FAIL() << "k52 ports did not end within 10 s";
  }
  const Result r = w.finish(pid);
  EXPECT_EQ(r.status, 0) << r.err;
  // The serial is cut to the first 4096 of its 1048576 characters, and neither the FIFO nor
  // /dev/zero adds any text to the line.
  EXPECT_EQ(r.out, t.dev() + "/serial/by-id/usb-gone-if00-port0\t-> " + t.path("ttyUSB7") +
                       ", which is not there (a dangling link)\n" + t.path("ttyUSB0") + "\tfree; serial " +
                       std::string(4096, 'x') + ", USB 0403:6001\n");
}

// A history of five real data files, made by k52 itself, among entries that are no upload copies:
// a directory, a file that is too short and a text file. TZ=UTC keeps the expected times the same
// on every machine.
class K52History : public ::testing::Test {
 protected:
  void SetUp() override {
    w.env = {"TZ=UTC", "TQ58_UPLOAD_HISTORY=" + w.path("uploads")};
    // A directory whose name ends like a copy's; making it also makes uploads, which keep() writes
    // into.
    std::filesystem::create_directories(w.path("uploads/sub.k52"));
    w.copy_default("DEFAULTV.K52", "DEFAULTV.K52");
    w.copy_default("defaultu.k52", "defaultu.k52");
    // The copies are made out of time order, so a listing in order of creation would fail. The
    // first two share their second and serial and differ only by the "-2".
    keep("20261223-091530-100001.k52", "DEFAULTV.K52", "100001");
    keep("20261223-091530-100001-2.k52", "DEFAULTV.K52", "100001");
    keep("20261224-080000-100002.k52", "defaultu.k52", "100002");
    // The extended memory makes this copy count as 2048 bytes in the listing, where the others
    // have 1024.
    keep("20261222-170000-100001.k52", "DEFAULTV.K52", "100001", "option:\n  extend_eeprom: \"Yes\"\n");
    keep("radio.k52", "DEFAULTV.K52", "100003");  // a name of the user's: its file's time
    const utimbuf when{1797768000, 1797768000};   // 2026-12-20 12:00:00 UTC
    // Done after keep(), since writing the file gives it the present time.
    utime(w.path("uploads/radio.k52").c_str(), &when);
    w.write("uploads/short.k52", "not a radio");
    w.write("uploads/notes.txt", "x");
  }
  // Makes a copy by applying the serial to a default file; -m and the password are needed because
  // the serial is a manufacturer's setting. The text in `more` follows the marketing section, so
  // it must start with a section of its own. A failed assertion leaves only this function, but
  // gtest then skips the test body.
  void keep(const std::string& name, const std::string& base, const std::string& serial, const std::string& more = "") {
    w.write("s.yaml", "marketing:\n  serial: " + serial + "\n" + more);
    ASSERT_EQ(w.k52({"apply", "s.yaml", "-b", base, "-o", "uploads/" + name, "-m"}, "KR52\n").status, 0);
  }
  std::string line(const std::string& when, const std::string& serial, const std::string& band, int bytes,
                   const std::string& name) const {
    return when + "  " + serial + "  " + band + "  " + std::to_string(bytes) + " bytes  " + w.path("uploads/" + name) +
           "\n";
  }
  Workdir w;
};

TEST_F(K52History, NewestFirstWithSerialBandMemoryAndFile) {
  const Result r = w.k52({"history"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Of the two copies of the same second, the one with "-2" comes first. The exact comparison also
  // shows that sub.k52 and notes.txt are not listed.
  EXPECT_EQ(r.out, line("2026-12-24 08:00:00", "100002", "UHF", 1024, "20261224-080000-100002.k52") +
                       line("2026-12-23 09:15:30", "100001", "VHF", 1024, "20261223-091530-100001-2.k52") +
                       line("2026-12-23 09:15:30", "100001", "VHF", 1024, "20261223-091530-100001.k52") +
                       line("2026-12-22 17:00:00", "100001", "VHF", 2048, "20261222-170000-100001.k52") +
                       line("2026-12-20 12:00:00", "100003", "VHF", 1024, "radio.k52"));
  EXPECT_NE(r.err.find(w.path("uploads/short.k52") + ": "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(left out)"), std::string::npos) << r.err;
}

TEST_F(K52History, OneRadiosUploadsOnly) {
  const Result r = w.k52({"history", "100001"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, line("2026-12-23 09:15:30", "100001", "VHF", 1024, "20261223-091530-100001-2.k52") +
                       line("2026-12-23 09:15:30", "100001", "VHF", 1024, "20261223-091530-100001.k52") +
                       line("2026-12-22 17:00:00", "100001", "VHF", 2048, "20261222-170000-100001.k52"));
  // A serial without uploads is an answer, not an error: status 0 and a remark on standard error.
  const Result none = w.k52({"history", "424242"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no upload of serial 424242 kept in " + w.path("uploads")), std::string::npos) << none.err;
}

// A file's time is any 64-bit number on some file systems (tmpfs): one
// the local time cannot show is said as unknown, and listed last.
TEST_F(K52History, ATimeTheLocalClockCannotShowIsUnknown) {
  // True only if the time reads back unchanged, because a file system may accept a time and store
  // the nearest one it can hold.
  const auto set_time = [](const std::string& path, long long seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    struct stat st;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 && stat(path.c_str(), &st) == 0 &&
           st.st_mtime == static_cast<time_t>(seconds);
  };
  // 2^62 seconds are about 146 billion years, far more than the int year of a struct tm can hold.
  constexpr long long FAR = 1LL << 62;
  std::string dir = w.path("uploads");
  std::filesystem::path shm;
  if (!set_time(w.path("uploads/radio.k52"), FAR)) {
    // This disk keeps no such time: tmpfs does.
    char name[] = "/dev/shm/k52history-XXXXXX";
    if (!mkdtemp(name)) GTEST_SKIP() << "no file system here keeps a time of 2^62 s";
    shm = name;
    dir = shm.string();
    std::filesystem::copy_file(w.path("uploads/radio.k52"), dir + "/radio.k52");
    if (!set_time(dir + "/radio.k52", FAR)) {
      // GTEST_SKIP returns at once, so the directory has to go first.
      std::filesystem::remove_all(shm);
      GTEST_SKIP() << "no file system here keeps a time of 2^62 s";
    }
    w.env = {"TZ=UTC", "TQ58_UPLOAD_HISTORY=" + dir};
  }
  std::filesystem::copy_file(dir + "/radio.k52", dir + "/early.k52");
  ASSERT_TRUE(set_time(dir + "/early.k52", -FAR));
  // The serial leaves out the fixture's other copies, which are also in `dir` when this disk kept
  // the time.
  const Result r = w.k52({"history", "100003"});
  EXPECT_EQ(r.status, 0) << r.err;
  // early.k52 has the lowest time and still comes before radio.k52, so unknown times are not
  // ranked by value. "time unknown" is padded to the 19 characters of a date and time, plus the
  // two spaces.
  EXPECT_EQ(r.out, "time unknown         100003  VHF  1024 bytes  " + dir + "/early.k52\n" +
                       "time unknown         100003  VHF  1024 bytes  " + dir + "/radio.k52\n");
  if (!shm.empty()) std::filesystem::remove_all(shm);
}

// Only a file of a data file's size can be an upload copy: any other is
// named as what it is not, and not read.
TEST_F(K52History, AFileOfAnotherSizeIsNoUploadCopy) {
  // 3 << 20 is 3145728, the size the message has to name.
  w.write("uploads/zeros.k52", std::string(3 << 20, '\0'));
  const Result r = w.k52({"history"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("zeros.k52"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find(w.path("uploads/zeros.k52") + ": 3145728 bytes: no upload copy, which holds 2056 (left out)"),
            std::string::npos)
      << r.err;
}

// A history that is off ends with status 1; a directory that does not exist yet is only an empty
// history, with status 0.
TEST_F(K52History, AHistoryThatIsOffOrNotThereYet) {
  w.env = {"TQ58_UPLOAD_HISTORY="};
  Result r = w.k52({"history"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the upload history is off"), std::string::npos) << r.err;
  w.env = {"TQ58_UPLOAD_HISTORY=" + w.path("nothing")};
  r = w.k52({"history"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no upload kept yet in " + w.path("nothing")), std::string::npos) << r.err;
}

}  // namespace
