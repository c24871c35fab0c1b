// The far side of a pseudo-terminal pair, for a program that plays a
// device (the radio simulator): another program opens path() as its serial
// port and talks to this side.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class PtyDevice {
 public:
  PtyDevice() = default;
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;
  ~PtyDevice() {
    remove_link();
    hang_up();
  }

  // Creates the pair, its line raw. Returns 0 or an errno value.
  int open();
  bool is_open() const { return master_ >= 0; }
  // The device to give as the serial port.
  const std::string& path() const { return path_; }

  // Waits at most timeout_ms (-1: without limit) for one byte from the
  // program on the other side: 1 when one came, 0 when the time ran out
  // (also while no program has the port open), -1 when this side is closed.
  int read(unsigned char& byte, int timeout_ms);
  // Writes every byte; 0 or an errno value.
  int write(const unsigned char* bytes, std::size_t n);
  // Closes the line: the other side sees its device gone.
  void hang_up();

  // Gives the device a second name of the user's choice: a symbolic link,
  // made only where nothing is (EEXIST otherwise), so that a file or a link
  // of someone else's is never replaced. Returns 0 or an errno value.
  int make_link(const std::string& link);
  // Takes that link away again, but only while the name still is the link
  // to this device. Safe in a signal handler.
  void remove_link();

 private:
  int master_ = -1;
  int hold_ = -1;  // our own hold on the other side: the line stays up between its users
  std::string path_;
  // Plain buffers, for remove_link() in a signal handler.
  char link_[4096] = {};
  char link_target_[256] = {};
};

}  // namespace platform
