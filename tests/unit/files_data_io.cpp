// The one data-file reader on a table of files: what it reads, and why a
// file that is no data file cannot be used, in words and as a status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "files/data_io.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// n bytes: byte i is i * 7 + 3.
testfiles::Bytes counted(std::size_t n) {
  testfiles::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
  return b;
}

TEST(DataFileReader, ReadsWhatIsThereAndSaysWhyAFileIsNoDataFile) {
  testfiles::TempCwd cwd("tq58dataio");
  ASSERT_TRUE(cwd.ok());
  fs::create_directory("folder.k52");
  ASSERT_EQ(::mkfifo("pipe.k52", 0600), 0);  // opened, it would wait for a writer
  for (std::size_t n : {0, 1500, 2047, 2048, 2052, 2056, 3000}) testfiles::put(std::to_string(n) + ".k52", counted(n));

  struct Case {
    const char* name;
    DataFileBytes::Status status;
    const char* why;
    bool has_split;
    std::int64_t size;
  };
  const Case cases[] = {
      {"lost.k52", DataFileBytes::MISSING, "no such file", false, 0},
      {"folder.k52", DataFileBytes::DIRECTORY, "a directory, not a data file", false, 0},
      {"pipe.k52", DataFileBytes::NOT_PLAIN, "not a plain file", false, 0},
      {"/dev/null", DataFileBytes::NOT_PLAIN, "not a plain file", false, 0},
      {"0.k52", DataFileBytes::SHORT, "0 bytes: a data file holds 2056", false, 0},
      {"1500.k52", DataFileBytes::SHORT, "1500 bytes: a data file holds 2056", false, 1500},
      {"2047.k52", DataFileBytes::SHORT, "2047 bytes: a data file holds 2056", false, 2047},
      {"2048.k52", DataFileBytes::OK, "", false, 2048},  // no split
      {"2052.k52", DataFileBytes::OK, "", false, 2052},  // ends inside the split
      {"2056.k52", DataFileBytes::OK, "", true, 2056},
      {"3000.k52", DataFileBytes::OK, "", true, 3000},  // longer: read, its size tells
  };
  const testfiles::Bytes whole = counted(DATA_FILE_SIZE);
  for (const Case& c : cases) {
    DataFileBytes f;
    EXPECT_EQ(read_data_file(c.name, f), c.why) << c.name;
    EXPECT_EQ(f.status, c.status) << c.name;
    EXPECT_EQ(f.has_split, c.has_split) << c.name;
    EXPECT_EQ(f.size, c.size) << c.name;
    EXPECT_EQ(f.error, 0) << c.name;
    if (c.status != DataFileBytes::OK) continue;
    EXPECT_TRUE(std::equal(f.image, f.image + IMAGE_SIZE, whole.begin())) << c.name;
    if (c.has_split) {
      EXPECT_TRUE(std::equal(f.split, f.split + SPLIT_BYTES, whole.begin() + IMAGE_SIZE)) << c.name;
    }
  }

  // One the system will not open: its reason, and the error number for a
  // caller that asks Retry or Cancel.
  if (::geteuid() != 0) {
    testfiles::put("locked.k52", counted(DATA_FILE_SIZE));
    ::chmod("locked.k52", 0);
    DataFileBytes f;
    EXPECT_EQ(read_data_file("locked.k52", f), "Permission denied");
    EXPECT_EQ(f.status, DataFileBytes::CANT_OPEN);
    EXPECT_EQ(f.error, EACCES);
  }
}

}  // namespace
