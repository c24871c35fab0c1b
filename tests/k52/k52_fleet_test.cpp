// A template on a radio's memory: what the radio gets and what it keeps.
#include <gtest/gtest.h>

#include <cstring>

#include "image/image.h"
#include "image/option.h"
#include "k52/fleet.h"
#include "k52_run.h"
#include "objects/setting.h"
#include "state/globals.h"

using k52test::Workdir;

namespace {

// The fixture builds a radio and a template as data files by running k52 in a work directory of
// its own. Its tests then merge the one into the other and look at the global memory image that
// the merge leaves.
class FleetMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    w.copy_default("DEFAULTV.K52", "DEFAULTV.K52");
    w.copy_default("defaultu.k52", "defaultu.k52");
    // The serial and ctcss_device differ from those of fleet.K52 below, so a value read after a
    // merge tells which side it came from.
    make("radio.K52", "DEFAULTV.K52", "marketing:\n  serial: 100001\noption:\n  ctcss_device: \"Yes\"\n");
    make("fleet.K52", "DEFAULTV.K52",
         "marketing:\n  serial: 999999\nhardware:\n  injection: Upper\nscan:\n  dw_timer: 2000\n"
         "channels:\n  - channel: 2\n    tag: T2\n");
  }
  void make(const std::string& name, const std::string& base, const std::string& yaml) {
    w.write(name + ".yaml", yaml);
    // The ASSERT leaves make() alone, not its caller: a test that calls make() itself runs on
    // after a failure here.
    ASSERT_EQ(w.k52({"apply", name + ".yaml", "-b", base, "-o", name, "-m"}, "KR52\n").status, 0);
  }
  // A 1024-byte radio's upload of the image of a data file.
  radiolink::UploadResult upload(const std::string& name) {
    radiolink::UploadResult up;
    const std::string bytes = w.read(name);
    // The length is that of the array, so the file named must be at least as long.
    std::memcpy(up.data.data(), bytes.data(), up.data.size());
    up.header = 0x22;
    up.mem_size = 0;
    up.copy_size = 1024;
    return up;
  }
  // Reads the global state, not a template or an upload, so it shows what the latest
  // merge_template left there.
  static std::string text(const char* section, const char* key, int record = 0) {
    return setting(section, key, record).text();
  }
  Workdir w;
};

TEST_F(FleetMerge, TheRadioKeepsItsSerialAndWhatOnlyTheManufacturerMayChange) {
  k52::Template t;
  std::vector<std::string> problems;
  // The message is evaluated only on failure, so front() is not called on the empty list of a good
  // read.
  ASSERT_TRUE(k52::read_template(w.path("fleet.K52"), false, t, problems)) << problems.front();
  // Counted even when read with false; the merge below still leaves injection and ctcss_device as
  // the radio has them.
  EXPECT_GT(t.manufacturers, 0);
  const radiolink::UploadResult radio = upload("radio.K52");
  ASSERT_EQ(k52::merge_template(t, radio, false), std::vector<std::string>{});
  EXPECT_EQ(text("scan", "dw_timer"), "2000 msecs");
  EXPECT_EQ(text("channels", "tag", 2), "T2");
  EXPECT_EQ(text("marketing", "serial"), "100001");
  EXPECT_EQ(text("hardware", "injection"), "Lower");
  EXPECT_EQ(text("option", "ctcss_device"), "Yes");
  EXPECT_EQ(mem_size, 0);
  // The image to send holds the radio's serial number.
  EXPECT_EQ(std::memcmp(eeprom_data + 0x3FC, radio.data.data() + 0x3FC, 4), 0);

  ASSERT_TRUE(k52::read_template(w.path("fleet.K52"), true, t, problems));
  ASSERT_EQ(k52::merge_template(t, radio, true), std::vector<std::string>{});
  EXPECT_EQ(text("hardware", "injection"), "Upper");
  // The YAML of fleet.K52 never named ctcss_device: a data file also brings the values of the
  // defaults it was built on.
  EXPECT_EQ(text("option", "ctcss_device"), "No");
  EXPECT_EQ(text("marketing", "serial"), "100001");  // still: every radio has its own
}

TEST_F(FleetMerge, APartialYamlTemplateChangesOnlyWhatItGives) {
  w.write("part.yaml", "scan:\n  dw_timer: 2000\n");
  k52::Template t;
  std::vector<std::string> problems;
  ASSERT_TRUE(k52::read_template(w.path("part.yaml"), false, t, problems));
  EXPECT_EQ(t.values.size(), 1u);
  // fleet.K52 plays the radio here, so T2 and Upper below can only come from the upload.
  ASSERT_EQ(k52::merge_template(t, upload("fleet.K52"), false), std::vector<std::string>{});
  EXPECT_EQ(text("scan", "dw_timer"), "2000 msecs");
  EXPECT_EQ(text("channels", "tag", 2), "T2");  // the radio's own
  EXPECT_EQ(text("hardware", "injection"), "Upper");
  w.write("bad.yaml", "scan:\n  dw_timer: 2000\n  nothing: 1\n");
  EXPECT_FALSE(k52::read_template(w.path("bad.yaml"), false, t, problems));
  ASSERT_FALSE(problems.empty());
}

TEST_F(FleetMerge, ATemplateOfAnotherBandOrMemorySizeDoesNotFit) {
  k52::Template t;
  std::vector<std::string> problems;
  ASSERT_TRUE(k52::read_template(w.path("fleet.K52"), false, t, problems));
  EXPECT_EQ(k52::merge_template(t, upload("defaultu.k52"), false),
            std::vector<std::string>{"the template is for the band VHF, the radio is UHF"});
  make("big.K52", "DEFAULTV.K52", "option:\n  extend_eeprom: \"Yes\"\n");
  ASSERT_TRUE(k52::read_template(w.path("big.K52"), true, t, problems));
  // upload() states 1024 bytes whatever the file, against the 2048 of big.K52.
  const std::vector<std::string> got = k52::merge_template(t, upload("radio.K52"), true);
  ASSERT_FALSE(got.empty());
  // Only the last message is compared; others may stand before it.
  EXPECT_EQ(got.back(), "the template has 2048 bytes of memory, the radio 1024");
}

}  // namespace
