// What the end-to-end tests of the radio link share: tq58 in a pseudo-terminal
// with COM1 on the radio simulator's device, the data files they make, and
// the image the program packs of a file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "image/image.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "radiosim.h"
#include "tq58_env.h"

namespace linktest {

using e2e::Pty;
using e2e::RadioSim;
namespace keys = e2e::keys;
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

inline const std::string SIM = std::string(TQ58_BINARY_DIR) + "/bin/tq58-radiosim";
inline const std::string SHIPPED = std::string(TQ58_BINARY_DIR) + "/share/tq58/";

inline void write_file(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Extend EEPROM on the Option page: byte 11h bit 2, set for "No" (1024).
inline void set_memory_size(Bytes& f, int memory) {
  if (memory == 1024)
    f[0x11] |= 0x04;
  else
    f[0x11] &= static_cast<unsigned char>(~0x04);
}

// The UHF default file as a radio's memory, with the serial number 98765*.
inline Bytes radio_memory(int memory = 1024) {
  Bytes f = e2e::read_bytes(SHIPPED + "defaultu.k52");
  EXPECT_EQ(f.size(), 2056u);
  f.resize(2056);
  set_memory_size(f, memory);
  f[0x3FC] = 0x98;
  f[0x3FF] = 0x76;
  f[0x3FE] = 0x5E;
  return f;
}

// The image of a data file as the program packs it before a download.
inline Bytes packed(const Bytes& file) {
  reset_model_state();
  std::copy(file.begin(), file.begin() + IMAGE_SIZE, eeprom_data);
  extract(eeprom_data);
  format(eeprom_data);
  return Bytes(eeprom_data, eeprom_data + IMAGE_SIZE);
}

// tq58 on the VHF default file with COM1 on the simulator's device.
struct Session {
  e2e::TempDir dir;
  std::unique_ptr<Pty> p;
  void start(const std::string& com1, std::vector<std::string> args = {}, std::vector<std::string> more_env = {}) {
    std::vector<std::string> env = e2e::clean_env(dir);
    env.push_back("TQ58_COM1=" + com1);
    env.insert(env.end(), more_env.begin(), more_env.end());
    args.insert(args.begin(), TQ58_BINARY);
    p = std::make_unique<Pty>(args, env, dir.path());
    ASSERT_TRUE(p->wait_for_text("Clock Index")) << p->dump();
    p->wait_quiet();
  }
  // Radio -> item by its hot key, until the box title shows.
  void radio(const char* hot, const char* title) {
    p->send(e2e::alt('r'));
    ASSERT_TRUE(p->wait_for_text("Read data from radio")) << p->dump();
    p->send(hot);
    ASSERT_TRUE(p->wait_for_text(title)) << p->dump();
    p->wait_quiet();
  }
  void quit() {
    p->send(keys::CtrlF1);
    if (p->wait_for_text("Quit without saving?", 500)) p->send("y");
    EXPECT_EQ(p->exit_status(), 0);
    EXPECT_EQ(p->restore_problems(), "");
  }
  std::vector<fs::path> kept() const {
    std::vector<fs::path> files;
    const fs::path up = fs::path(dir.path()) / ".local/share/tq58/uploads";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(up, ec)) files.push_back(e.path());
    return files;
  }
};

// The upload box sits at screen row 6, column 20; its inside starts one
// further in.
constexpr int BOX_ROW = 7, BOX_COL = 21;

inline void start_upload(Session& s, RadioSim& sim) {
  s.radio("u", "U P L O A D    F U N C T I O N");
  EXPECT_EQ(s.p->text(BOX_ROW + 1, BOX_COL + 3, 30), "U P L O A D    F U N C T I O N");
  EXPECT_TRUE(s.p->contains(" Switch OFF, and while holding PTT Switch"));
  s.p->send(" ");
  ASSERT_TRUE(s.p->wait_for_text("Press radio's PTT")) << s.p->dump();
  EXPECT_EQ(s.p->text(BOX_ROW + 4, BOX_COL + 10, 18), "to start uploading");
  sim.enter();
}

}  // namespace linktest
