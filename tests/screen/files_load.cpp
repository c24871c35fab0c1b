// Loading a data file (disc_read) on the cell buffer: the image and the
// Default Split taken as stored, the name matched in any case, the default
// files found outside the current directory, and the notices of a failed
// read.
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "files/names.h"
#include "image/hardware.h"
#include "image/misc.h"
#include "page_fixture.h"
#include "screens/disc.h"
#include "shell/reset.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// Works in a scratch directory with the image prefilled, so a test can tell the two outcomes of
// disc_read apart: the pattern that write() put in the file, or the fill that was there before.
class LoadDataFile : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // A fatal failure here keeps the test body from running, so no files land in the directory the
    // tests were started from.
    ASSERT_TRUE(cwd.ok());
    std::memset(eeprom_data, 0x11, IMAGE_SIZE);
  }
  // A file of n bytes: byte i is i * 3 + 1, then the split (when it fits).
  void write(const char* name, std::size_t n, double split = 2.5) {
    std::vector<unsigned char> bytes(n);
    // The value wraps at 256: byte 84 is 253 and byte 85 is 0. Both limits are needed, since n may
    // end before the image does or run on into the split.
    for (std::size_t i = 0; i < n && i < IMAGE_SIZE; ++i) bytes[i] = static_cast<unsigned char>(i * 3 + 1);
    unsigned char tail[SPLIT_BYTES];
    split_to_bytes(split, tail);
    // A size that ends inside the split stores just its first bytes, which is how a cut-off split
    // is made.
    for (std::size_t i = IMAGE_SIZE; i < n && i < IMAGE_SIZE + SPLIT_BYTES; ++i) bytes[i] = tail[i - IMAGE_SIZE];
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, n, f);
    std::fclose(f);
  }
  bool image_is_file() const {
    for (int i = 0; i < IMAGE_SIZE; ++i)
      if (eeprom_data[i] != static_cast<unsigned char>(i * 3 + 1)) return false;
    return true;
  }
  bool image_untouched() const {
    for (int i = 0; i < IMAGE_SIZE; ++i)
      if (eeprom_data[i] != 0x11) return false;
    return true;
  }
  // As a member it is built before SetUp runs and destroyed after TearDown, so relative names hold
  // for the whole test.
  testfiles::TempCwd cwd{"tq58load"};
};

TEST_F(LoadDataFile, ReadsTheImageAndTheSplitWithoutUnpacking) {
  write("radio.k52", DATA_FILE_SIZE, -7.5);
  data_edited = 1;
  EXPECT_EQ(disc_read("radio.k52"), 1);
  EXPECT_TRUE(image_is_file());
  EXPECT_DOUBLE_EQ(misc.split, -7.5);
  EXPECT_EQ(data_edited, 0);
  // disc_read fills eeprom_data and misc.split; unpacking into hardware is a separate extract()
  // call, so none of the pattern shows up here.
  EXPECT_EQ(hardware.band, 0);
  EXPECT_DOUBLE_EQ(hardware.ref_xtal, 17.25);
}

TEST_F(LoadDataFile, NamesMatchRegardlessOfCase) {
  write("MyRadio.K52", DATA_FILE_SIZE);
  EXPECT_EQ(disc_read("myradio.k52"), 1);
  EXPECT_TRUE(image_is_file());
  EXPECT_EQ(find_data_file("MYRADIO.K52"), "MyRadio.K52");
  fs::create_directories("sub");
  write("sub/Other.k52", DATA_FILE_SIZE);
  EXPECT_EQ(find_data_file("sub/OTHER.K52"), "sub/Other.k52");
  // With no match the name comes back as it was asked for.
  EXPECT_EQ(find_data_file("nothere.k52"), "nothere.k52");
}

TEST_F(LoadDataFile, DefaultFilesAreFoundOutsideTheCurrentDirectory) {
  struct Case {
    const char* name;
    int band;
    double split;
  };
  const Case cases[] = {{"DEFAULTV.K52", 0, 0.0}, {"defaultv.k52", 0, 0.0}, {"defaultu.k52", 1, 5.0}};
  for (const Case& c : cases) {
    reset_program_state();
    // Neither default file holds 33.0, so an expected 0.0 has to come from the file.
    misc.split = 33.0;
    ASSERT_EQ(disc_read(c.name), 1) << c.name;
    extract(eeprom_data);
    EXPECT_EQ(hardware.band, c.band) << c.name;
    EXPECT_DOUBLE_EQ(misc.split, c.split) << c.name;
  }
  // A file of that name in the current directory comes first.
  write("defaultu.k52", DATA_FILE_SIZE, 1.5);
  ASSERT_EQ(disc_read("DEFAULTU.K52"), 1);
  // The default file found elsewhere gives 5.0, as in the table above, so 1.5 proves which of the
  // two was read.
  EXPECT_DOUBLE_EQ(misc.split, 1.5);
}

TEST_F(LoadDataFile, MissingFileShowsItsName) {
  fs::create_directories("folder.k52");
  ASSERT_EQ(::mkfifo("pipe.k52", 0600), 0);  // would wait for a writer if opened
  std::size_t n = 0;
  // One missing name and three that exist but are no regular files; they get the same notice as
  // the missing one.
  for (const char* name : {"lost.k52", "folder.k52", "pipe.k52", "/dev/null"}) {
    snap();
    key(key::Enter);
    data_edited = 1;
    EXPECT_EQ(disc_read(name), 0) << name;
    // One notice per name: n counts the snapshots so far, which makes n - 1 the index of the
    // latest.
    ASSERT_EQ(st.shots.size(), ++n) << name;
    std::string screen;
    for (int r = 8; r < 16; ++r) screen += shot(n - 1, r, 20, 40) + "\n";
    EXPECT_NE(screen.find("Problem opening file"), std::string::npos) << screen;
    EXPECT_NE(screen.find("    " + std::string(name)), std::string::npos) << screen;
    EXPECT_NE(screen.find("   Press any key"), std::string::npos) << screen;
    EXPECT_TRUE(image_untouched()) << name;
    EXPECT_EQ(data_edited, 1) << name;
    EXPECT_EQ(text(9, 21, 20), std::string(20, ' ')) << name;  // the notice is gone
  }
}

TEST_F(LoadDataFile, ShortFileLeavesImageAndSplit) {
  // Shorter than the image, so the read fails as a whole; a file of 2048 bytes, in the next test,
  // loads without a split.
  write("short.k52", 2000);
  misc.split = 3.0;
  data_edited = 1;
  snap();
  key(key::Enter);
  EXPECT_EQ(disc_read("short.k52"), 0);
  std::string screen;
  for (int r = 8; r < 12; ++r) screen += shot(0, r, 20, 40);
  EXPECT_NE(screen.find("Problem reading from file"), std::string::npos) << screen;
  EXPECT_TRUE(image_untouched());
  EXPECT_DOUBLE_EQ(misc.split, 3.0);
  EXPECT_EQ(data_edited, 1);
}

TEST_F(LoadDataFile, SplitIsKeptExactlyAsStored) {
  struct Case {
    std::size_t size;
    std::uint64_t in;
    double held;
    bool kept_held;
  };
  const Case cases[] = {
      {2052, std::bit_cast<std::uint64_t>(2.5), 3.0, true},  // ends inside the split: the held one stays
      {2048, std::bit_cast<std::uint64_t>(2.5), 3.0, true},
      {DATA_FILE_SIZE, std::bit_cast<std::uint64_t>(1e300), 0.0, false},
      {DATA_FILE_SIZE, std::bit_cast<std::uint64_t>(-1e300), 0.0, false},
      {DATA_FILE_SIZE, std::bit_cast<std::uint64_t>(-0.0), 4.0, false},
      {DATA_FILE_SIZE, 0x7FF8DEADBEEF0001ull, 4.0, false},  // no number, with a payload
      {DATA_FILE_SIZE, 0xFFF0000000000000ull, 4.0, false},  // minus infinity
  };
  for (const Case& c : cases) {
    write("split.k52", c.size, std::bit_cast<double>(c.in));
    misc.split = c.held;
    ASSERT_EQ(disc_read("split.k52"), 1) << c.size << " " << c.in;
    // Bits are compared because a NaN is unequal even to itself and -0.0 equals 0.0: comparing
    // doubles would fail the first and miss a lost sign in the second.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(misc.split), c.kept_held ? std::bit_cast<std::uint64_t>(c.held) : c.in)
        << c.size << " " << std::hex << c.in;
    EXPECT_TRUE(image_is_file());
  }
}

}  // namespace
