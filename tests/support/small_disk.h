// A disk of a few kilobytes (a tmpfs mounted on a fresh directory), to try
// what a program does when the disk becomes full. Mounting needs root: a test
// skips when mounted() is false.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/files.h"

namespace testfiles {

class SmallDisk {
 public:
  explicit SmallDisk(int kib) {
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  std::string at(const std::string& name) const { return (dir_.path() / name).string(); }
  // Takes every free byte into a file of its own; fill() again after
  // free() makes the disk full once more.
  void fill() const {
    const int fd = ::open(at(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  void free() const { std::filesystem::remove(at(".filler")); }

 private:
  TempDir dir_{"tq58disk"};
  bool mounted_ = false;
};

}  // namespace testfiles
