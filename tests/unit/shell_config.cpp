#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "shell/config.h"
#include "shell/screen.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// Each test in its own empty working directory.
class ShellConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cwd_.ok());
    display_type = 1;
    apply_palette(1);
  }
  void TearDown() override {
    display_type = 1;
    apply_palette(1);
  }
  static std::vector<unsigned char> file() {
    std::ifstream in("TQ58.CFG", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::vector<unsigned char>& bytes) {
    std::ofstream out("TQ58.CFG", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static std::vector<unsigned char> expected(int type) {
    std::vector<unsigned char> b{static_cast<unsigned char>(type), 0};
    for (const auto& set : palettes[type]) b.insert(b.end(), set, set + 5);
    return b;
  }
  testfiles::TempCwd cwd_{"tq58cfg"};
};

TEST_F(ShellConfig, FirstStartWritesMono) {
  apply_palette(0);  // whatever the sets held, a first start uses Mono
  read_config();
  EXPECT_EQ(file(), expected(1));
  EXPECT_EQ(file().size(), 62u);
  EXPECT_EQ(main_atr[1], 0x07);
  EXPECT_EQ(display_type, 1);
}

TEST_F(ShellConfig, ReadTakesTheBytesAsTheyStand) {
  std::vector<unsigned char> b = expected(0);
  b[2 + 5 * 9 + 1] = 0x5A;  // a hand-made menu1_atr normal colour
  b.push_back(0xEE);        // bytes past the 62 are not looked at
  write(b);
  read_config();
  EXPECT_EQ(display_type, 0);
  EXPECT_EQ(menu1_atr[1], 0x5A);
  EXPECT_EQ(main_atr[1], 0x71);
  EXPECT_EQ(menu3_atr[4], 0x1E);
  EXPECT_EQ(file().size(), 63u);  // not rewritten
}

TEST_F(ShellConfig, ShortFileIsTreatedAsMissing) {
  std::vector<unsigned char> b = expected(0);
  b.resize(40);
  write(b);
  read_config();
  EXPECT_EQ(display_type, 1);
  EXPECT_EQ(0, std::memcmp(menu3_atr, palettes[1][11], 5));
  EXPECT_EQ(file(), expected(1));
}

TEST_F(ShellConfig, WriteIsByteExact) {
  display_type = 0;
  apply_palette(0);
  write_config();
  EXPECT_EQ(file(), expected(0));
}

TEST_F(ShellConfig, SomethingElseByThatNameIsNotOpenedNorReplaced) {
  // A FIFO would block the start in open() until a writer came.
  ASSERT_EQ(mkfifo("TQ58.CFG", 0600), 0);
  read_config();
  EXPECT_EQ(display_type, 1);
  EXPECT_EQ(0, std::memcmp(menu3_atr, palettes[1][11], 5));
  EXPECT_TRUE(fs::is_fifo("TQ58.CFG"));
}

TEST_F(ShellConfig, UnwritableFileIsSkippedSilently) {
  fs::create_directory("TQ58.CFG");  // cannot be opened as a file
  read_config();
  EXPECT_EQ(display_type, 1);
  EXPECT_EQ(main_atr[2], 0x70);
}

}  // namespace
