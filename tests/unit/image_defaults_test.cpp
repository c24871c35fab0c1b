// The default data files the build writes from the objects' defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "objects/objects.h"
#include "shell/reset.h"
#include "state/globals.h"
#include "support/files.h"

namespace {

TEST(DefaultFiles, HoldTheBandDefaultsAndTheirSplit) {
  struct Case {
    const char* name;
    int band;
    unsigned ref_lo, ref_hi, mark;
    double split;
  };
  const Case cases[] = {
      {"DEFAULTV.K52", 0, 0x7A, 0x0D, 0x1B, 0.0},
      {"defaultu.k52", 1, 0x00, 0x05, 0x43, 5.0},
  };
  for (const Case& c : cases) {
    const auto bytes = testfiles::read(std::string(TQ58_BUILD_DATADIR) + "/" + c.name);
    // Stops the test on a wrong size, since the indexing and the split read below rely on the full
    // length.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(DATA_FILE_SIZE)) << c.name;
    EXPECT_EQ(bytes[52], c.ref_lo) << c.name;
    EXPECT_EQ(bytes[53], c.ref_hi) << c.name;
    EXPECT_EQ(bytes[58], c.mark) << c.name;
    EXPECT_EQ(split_from_bytes(bytes.data() + IMAGE_SIZE), c.split) << c.name;
    EXPECT_EQ(bytes[0x14], 0x07) << c.name;  // option defaults
    unsigned char image[IMAGE_SIZE];
    // A working copy: format() later writes over it, while bytes stays as the reference.
    std::copy(bytes.begin(), bytes.begin() + IMAGE_SIZE, image);
    // The codec works through globals, so what the previous case left must go before this image is
    // unpacked.
    reset_program_state();
    extract(image);
    EXPECT_EQ(hardware.band, c.band) << c.name;
    EXPECT_STREQ(mkt.serial, "100000") << c.name;
    EXPECT_EQ(mem_size, 0) << c.name;
    // The file is a fixed point of the codec.
    format(image);
    EXPECT_TRUE(std::equal(image, image + IMAGE_SIZE, bytes.begin())) << c.name;
  }
}

TEST(DefaultFiles, SplitBytesAreLittleEndianIeee) {
  unsigned char b[SPLIT_BYTES];
  split_to_bytes(5.0, b);
  // 5.0 is 1.25 * 2^2: exponent 1023 + 2 = 0x401, fraction 0.25 = leading hex digit 4, giving
  // 0x4014000000000000, stored lowest byte first.
  const unsigned char five[SPLIT_BYTES] = {0, 0, 0, 0, 0, 0, 0x14, 0x40};
  EXPECT_TRUE(std::equal(b, b + SPLIT_BYTES, five));
  // Decodes the literal bytes, not b, so matching mistakes in both directions cannot cancel out.
  EXPECT_EQ(split_from_bytes(five), 5.0);
}

}  // namespace
