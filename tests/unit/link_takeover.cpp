// The take-over of an upload: the radio's bytes over the start of the image,
// the rest kept, the memory size from the image's Extend EEPROM; and which
// checksums of a memory count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/misc.h"
#include "image/option.h"
#include "link/takeover.h"
#include "objects/objects.h"
#include "objects/reset.h"
#include "state/globals.h"

namespace {

// A packed image of the program's defaults, Extend EEPROM as asked.
std::vector<unsigned char> memory(bool extended) {
  reset_model_state();
  option.extend_eeprom = extended ? 0 : 1;
  mem_size = memory_size_of(option);
  format(eeprom_data);
  std::vector<unsigned char> m(eeprom_data, eeprom_data + IMAGE_SIZE);
  reset_model_state();
  return m;
}

radiolink::UploadResult upload(const std::vector<unsigned char>& m, int copy_size) {
  radiolink::UploadResult up;
  std::fill(up.data.begin(), up.data.end(), 0);
  std::copy(m.begin(), m.begin() + copy_size, up.data.begin());
  up.copy_size = copy_size;
  up.mem_size = copy_size == IMAGE_SIZE ? 1 : 0;
  return up;
}

TEST(TakeOver, ACopyOfTheHeadersSizeOverTheImageTheRestAndTheSplitKept) {
  for (int copy : {1024, 2048}) {
    SCOPED_TRACE(copy);
    std::vector<unsigned char> m = memory(true);
    m[0x3FC] = 0x42;  // the serial number's first digits
    m[1500] = 0x5A;
    const radiolink::UploadResult up = upload(m, copy);
    std::fill(eeprom_data, eeprom_data + IMAGE_SIZE, 0xC3);
    misc.split = 7.5;
    mem_size = 0;
    radiolink::take_over(up);
    EXPECT_EQ(eeprom_data[0x3FC], 0x42);
    // A 1024-byte radio leaves the upper half as it was.
    EXPECT_EQ(eeprom_data[1500], copy == 1024 ? 0xC3 : 0x5A);
    EXPECT_EQ(misc.split, 7.5);
    EXPECT_EQ(mem_size, 1) << "from the image's Extend EEPROM";
  }
}

TEST(TakeOver, TheExtensionChecksumCountsOnlyWithTheExtendedMemory) {
  struct Case {
    bool extended;
    int damaged;  // a byte changed without its checksum, -1 none
    std::vector<std::string> bad;
  };
  const Case cases[] = {
      {true, -1, {}}, {true, 1100, {"extension"}}, {false, 1100, {}}, {false, 300, {"base"}}, {true, 300, {"base"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.extended) + " " + std::to_string(c.damaged));
    std::vector<unsigned char> m = memory(c.extended);
    // A memory without the extension holds no checksum word there either.
    if (!c.extended) std::fill(m.begin() + BASE_SIZE, m.end(), 0x11);
    if (c.damaged >= 0) m[static_cast<std::size_t>(c.damaged)] ^= 0x5A;
    mem_size = c.extended ? 0 : 1;
    cpu_chg = 0;
    std::vector<std::string> bad;
    for (const radiolink::BadChecksum& b : radiolink::bad_checksums(m.data())) bad.push_back(b.name);
    EXPECT_EQ(bad, c.bad);
    // Judging an image changes nothing the program holds.
    EXPECT_EQ(mem_size, c.extended ? 0 : 1);
    EXPECT_EQ(cpu_chg, 0);
  }
}

}  // namespace
