// The image codecs: byte examples of the radio's memory map as fixtures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "image/values.h"
#include "objects/objects.h"
#include "state/globals.h"
#include "support/image_bytes.h"

namespace {

using ImageCodec = ImageTest;

// Packs the defaults of each band. Bytes 52 and 53 hold the reference divider, low byte first:
// 0x0D7A is 3450 steps of 5 kHz, or 17.25 MHz, and 0x0500 is 1280 steps of 10 kHz, or 12.8 MHz.
// misc.split has to follow the band too, although it belongs to another object.
TEST_F(ImageCodec, HardwareBandDefaultsPack) {
  struct Case {
    int band;
    const char* bytes52_59;
    unsigned byte67;
    double split;
  };
  const Case cases[] = {
      {0, "7A 0D C8 0A 10 02 1B 00", 0x00, 0.0},
      {1, "00 05 00 04 B0 98 43 80", 0x00, 5.0},
  };
  for (const Case& c : cases) {
    start_case();
    hardware.band = static_cast<std::int16_t>(c.band);
    hardware.set_defaults(c.band);
    Image out = packed();
    EXPECT_EQ(hex(out.data() + 52, 8), c.bytes52_59) << "band " << c.band;
    EXPECT_EQ(out[67], c.byte67) << "band " << c.band;
    EXPECT_EQ(misc.split, c.split);
  }
}

TEST_F(ImageCodec, HardwareUnpacksBandSpacingReferenceAndPolarities) {
  // The first IF is derived from the band. With byte 58 at 0x24 extract reports band 0 and 17.7
  // MHz; at 0x25, one higher, it reports band 1 and 44.3 MHz, so the two values straddle the
  // decision.
  img[58] = 0x24;
  hardware.extract(img.data());
  EXPECT_EQ(hardware.band, 0);
  EXPECT_DOUBLE_EQ(hardware.first_if, 17.7);
  img[58] = 0x25;
  img[59] = 0x80 | 0x20;  // spacing 2, upper side
  img[52] = 0x00;
  // Only the low five bits count: 0xE500 has to be read as 0x0500, which gives 1280 * 1000 /
  // 100000 = 12.8 MHz.
  img[53] = 0xE5;  // top bits of byte 53 are not the divider's
  img[63] = 0xFF;  // off time is six bits
  // The two polarities have opposite senses in the image: a set bit 1 reads as dcs_rx_polarity 0,
  // while a set bit 0 reads as dcs_tx_polarity 1.
  img[67] = 0x03;  // RX Normal, TX Inverted
  hardware.extract(img.data());
  EXPECT_EQ(hardware.band, 1);
  EXPECT_EQ(hardware.spacing, 2);
  EXPECT_EQ(hardware.injection, 1);
  EXPECT_DOUBLE_EQ(hardware.ref_xtal, 0x0500 * 1000 / 100000.0);
  EXPECT_DOUBLE_EQ(hardware.first_if, 44.3);
  EXPECT_EQ(hardware.ps_off_time, 63);
  EXPECT_EQ(hardware.dcs_rx_polarity, 0);
  EXPECT_EQ(hardware.dcs_tx_polarity, 1);
}

TEST_F(ImageCodec, HardwareUhfSpacingZeroSetsSynthesizerFlagAndIfIsNotStored) {
  hardware.band = 1;
  hardware.set_defaults(1);
  hardware.spacing = 0;
  hardware.first_if = 50.0;
  hardware.dcs_rx_polarity = 0;
  Image out = packed();
  // 0x06 is bit 1 for the receive polarity of 0, stored inverted, plus bit 2 for spacing 0 on band
  // 1.
  EXPECT_EQ(out[67], 0x06);
  hardware.extract(out.data());
  // The 50.0 set above is lost on purpose: extract takes the first IF from the band, so a custom
  // value does not survive a round trip.
  EXPECT_DOUBLE_EQ(hardware.first_if, 44.3);
  EXPECT_DOUBLE_EQ(hardware.ref_xtal, 12.8);
}

// The image keeps a whole number of 5 kHz steps, not a frequency. 17.25 MHz is exactly 3450 steps;
// 17.2512 MHz is 3450.24 steps and loses the fraction.
TEST_F(ImageCodec, ReferenceSurvivesAsMultipleOfStepOne) {
  hardware.ref_xtal = 17.25;
  hardware.extract(packed().data());
  EXPECT_DOUBLE_EQ(hardware.ref_xtal, 17.25);
  hardware.ref_xtal = 17.2512;  // not on the 5 kHz grid: comes back rounded
  hardware.extract(packed().data());
  EXPECT_DOUBLE_EQ(hardware.ref_xtal, 17.25);
}

TEST(HardwareArithmetic, CheckFreqClampsAndSnapsUp) {
  struct Case {
    int band, spacing;
    double in, out;
    int grid;
  };
  const Case cases[] = {
      {0, 0, 100.0, 134.0, 1},                                   // below the band; 625 divides 13400000
      {0, 0, 200.0, 174.0, 1},       {0, 0, 134.14, 134.14, 0},  // 13413999 after truncation, back up onto 5 kHz
      {0, 0, 146.5331, 146.535, 0},                              // 5 kHz grid 191 above, 6.25 kHz grid 441 above
      {0, 0, 146.5375, 146.5375, 1}, {0, 0, 146.53, 146.53, 0},
      {0, 0, 134.02499, 134.025, 0},  // both grids equally near: step 1
      {0, 1, 146.5101, 146.5125, 1},  // 7.5 kHz grid nearer
      {1, 2, 450.0, 450.0, 1},        // on both grids: counts as step 2
      {1, 2, 600.0, 512.0, 1},       {1, 2, 450.0126, 450.02, 0},
      {1, 2, 450.0201, 450.025, 1},
  };
  Hardware hw;
  for (const Case& c : cases) {
    hw.band = static_cast<std::int16_t>(c.band);
    hw.spacing = static_cast<std::int16_t>(c.spacing);
    // check_freq writes the corrected frequency back through the pointer, so each case works on a
    // copy.
    double f = c.in;
    EXPECT_EQ(hw.check_freq(&f), c.grid) << c.in;
    EXPECT_NEAR(f, c.out, 1e-9) << c.in;
  }
}

// Range comparisons with NaN are false, so a clamp made only of "below" and "above" tests would
// let it through. It has to end at 134.0, the lower edge of the band a fresh Hardware starts with.
TEST(HardwareArithmetic, CheckFreqNotANumberGoesToTheBandEdge) {
  Hardware hw;
  double f = std::nan("");
  hw.check_freq(&f);
  EXPECT_EQ(f, 134.0);
}

// Each clock has its own harmonic spacing, about 894.9 kHz for receive and 80.1 kHz for transmit.
// A shift is wanted when the frequency lies close to a multiple: 7 kHz from the 168th receive
// harmonic still counts, half way to the next does not. Zero is itself a multiple but must give no
// shift.
TEST(HardwareArithmetic, ClockShiftNearHarmonics) {
  Hardware hw;
  const double rx_step = 3579545.0 / 4.0;  // 894886.25 Hz
  const double tx_step = 3686500.0 / 46.0;
  struct Case {
    double mhz;
    // The expected shift is 0 or 1; -1 means that the case makes no claim about that clock and its
    // check is skipped.
    int rx, tx;
  };
  const Case cases[] = {
      {0.0, 0, 0},
      {168 * rx_step / 1e6, 1, -1},
      {(168 * rx_step + 7000) / 1e6, 1, -1},  // inside the window
      {(168.5 * rx_step) / 1e6, 0, -1},       // half way between two harmonics
      {1872 * tx_step / 1e6, -1, 1},
      {(1872.5 * tx_step) / 1e6, -1, 0},
  };
  for (const Case& c : cases) {
    double f = c.mhz;
    if (c.rx >= 0) {
      EXPECT_EQ(hw.rx_clk_shift(&f), c.rx) << c.mhz;
    }
    if (c.tx >= 0) {
      EXPECT_EQ(hw.tx_clk_shift(&f), c.tx) << c.mhz;
    }
    // Unlike check_freq, the shift functions take a pointer but must leave the frequency as it
    // was.
    EXPECT_EQ(f, c.mhz);
  }
  // A frequency that is no number has no harmonic near it.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    // Converting NaN or an infinity to an integer is undefined in C++, so these inputs need an
    // answer that does not depend on such a conversion.
    double f = bad;
    EXPECT_EQ(hw.rx_clk_shift(&f), 0) << bad;
    EXPECT_EQ(hw.tx_clk_shift(&f), 0) << bad;
  }
}

TEST_F(ImageCodec, DefaultsOfTheSmallObjectsPack) {
  Image out = packed();
  EXPECT_EQ(out[0x4A] & 0x0F, 0x04);  // 1500 msecs
  EXPECT_EQ(out[0x4B], 0x33);
  EXPECT_EQ(out[0x4D] & 0x10, 0);     // user scan edit off
  // Mask 0xEF leaves out bit 4, which belongs to scan. The rest of 0x21 splits into 001 for the
  // transmit timer, 00 for the penalty timer and 01 for the release timer.
  EXPECT_EQ(out[0x4D] & 0xEF, 0x21);  // transmit timer 1, penalty 0, release 1
  EXPECT_EQ(out[0x4C] & 0x08, 0x08);  // set mode enabled
  EXPECT_EQ(out[0x4F] & 0x07, 0x01);
  EXPECT_EQ(out[0x51] & 0x80, 0);
  EXPECT_EQ(out[0x52], 0);
  EXPECT_EQ(out[0x53], 0);
  EXPECT_EQ(out[0x4E], 0x40);  // KORA beep on
  EXPECT_EQ(out[0x5F], 0);     // home channel 1
  EXPECT_EQ(out[0x14], 0x07);
  EXPECT_EQ(out[0x11], 0x0F);
  EXPECT_EQ(out[0x10] & 0x0F, 0);
  EXPECT_EQ(out[0x15], 0x08);
}

TEST_F(ImageCodec, FieldExamplesPack) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, which lets them convert to plain function pointers; they can do
    // so because the objects they change are globals.
    void (*set)();
    int offset;
    unsigned mask, value;
  };
  const Case cases[] = {
      {"Speed Dial on A, Call/Reset on B",
       [] {
         // Both key functions share one byte, A in the high half and B in the low half, so 10 and
         // 6 make 0xA6.
         front.key_a = 10;
         front.key_b = 6;
       },
       0x52, 0xFF, 0xA6},
      {"monitor key disabled", [] { front.monitor_key = 0; }, 0x51, 0x80, 0x80},
      {"home channel 40", [] { misc.home_channel = 40; }, 0x5F, 0x7F, 39},
      {"power on Scan", [] { misc.power_on = 4; }, 0x50, 0xE0, 0x80},
      {"transmit timer 7", [] { misc.tx_timer = 7; }, 0x4D, 0xE0, 0xE0},
      {"revert Last Busy", [] { scan.revert_channel = 3; }, 0x4A, 0x60, 0x60},
      {"resume 2 at 60 secs", [] { scan.resume_time2 = 15; }, 0x4B, 0xF0, 0xF0},
      {"market 4660 low", [] { mkt.market_app = 4660; }, 0x3F4, 0xFF, 0x34},
      {"market 4660 high", [] { mkt.market_app = 4660; }, 0x3F5, 0xFF, 0x12},
      {"two-tone sub CPU", [] { option.subcpu = 1; }, 0x11, 0x01, 0x00},
      {"two-tone sub CPU code", [] { option.subcpu = 1; }, 0x10, 0x0F, 0x01},
      {"KR-Trunk sub CPU code", [] { option.subcpu = 2; }, 0x10, 0x0F, 0x05},
      {"extended EEPROM", [] { option.extend_eeprom = 0; }, 0x11, 0x04, 0x00},
      {"encryption device fitted", [] { option.encryption_device = 0; }, 0x11, 0x08, 0x00},
  };
  for (const Case& c : cases) {
    // Without a fresh start, a setter from an earlier row would still be in force; the sub CPU
    // rows, for instance, set the same field to different values.
    start_case();
    c.set();
    Image out = packed();
    EXPECT_EQ(out[c.offset] & c.mask, c.value) << c.what;
  }
}

// A serial is packed as six 4-bit digits, with * as E, # as F and letters read back in upper case.
// Short serials are filled with zeros and a seventh character is dropped.
TEST_F(ImageCodec, MarketingSerialDigits) {
  struct Case {
    const char* serial;
    const char* bytes;
    const char* back;
  };
  const Case cases[] = {
      {"123456", "12 34 56", "123456"}, {"9D0*#1", "9D 0E F1", "9D0*#1"}, {"1000001", "10 00 00", "100000"},
      {"12", "12 00 00", "120000"},     {"ab#", "AB F0 00", "AB#000"},
  };
  for (const Case& c : cases) {
    start_case();
    // A marker in the byte that lies between the serial's bytes but is not part of it; packing
    // must leave it alone.
    img[0x3FD] = 0x5A;
    std::strcpy(mkt.serial, c.serial);
    Image out = packed();
    // The digit pairs are not stored in address order: the second pair is at 0x3FF and the third
    // at 0x3FE.
    unsigned char b[3] = {out[0x3FC], out[0x3FF], out[0x3FE]};
    EXPECT_EQ(hex(b, 3), c.bytes) << c.serial;
    EXPECT_EQ(out[0x3FD], 0x5A) << c.serial;
    mkt.extract(out.data());
    EXPECT_STREQ(mkt.serial, c.back);
  }
}

// The bits of byte 0x11 work in reverse: a set bit 0 means no sub CPU, and a clear bit 2 means the
// larger memory. Only when bit 0 is clear does the low nibble of byte 0x10 choose the type, so
// 0xF1 still reads as two-tone.
TEST_F(ImageCodec, OptionUnpacksMemorySizeAndSubCpu) {
  struct Case {
    unsigned b10, b11;
    int subcpu, mem;
  };
  const Case cases[] = {
      {0x00, 0x0F, 0, 0}, {0x01, 0x0E, 1, 0},
      {0x05, 0x0A, 2, 1}, {0x03, 0x0A, 2, 1},  // any low nibble but 1 is KR-Trunk
      {0xF1, 0x00, 1, 1},
  };
  for (const Case& c : cases) {
    start_case();
    img[0x10] = static_cast<unsigned char>(c.b10);
    img[0x11] = static_cast<unsigned char>(c.b11);
    option.extract(img.data());
    EXPECT_EQ(option.subcpu, c.subcpu) << std::hex << c.b10 << " " << c.b11;
    EXPECT_EQ(mem_size, c.mem);
  }
}

TEST_F(ImageCodec, UnpackingAnotherSubCpuSetsCpuChgOnlyAroundTwoTone) {
  struct Case {
    int held;
    unsigned b10, b11;
    int cpu_chg;
  };
  const Case cases[] = {
      {0, 0x05, 0x00, 0},  // none -> KR-Trunk: both paging
      {2, 0x00, 0x01, 0}, {0, 0x01, 0x00, 1}, {1, 0x05, 0x00, 1}, {1, 0x01, 0x00, 0},
  };
  for (const Case& c : cases) {
    start_case();
    // extract compares the incoming sub CPU with the one held now, so this must be set first. The
    // flag is expected only when the two differ and one of them is 1, two-tone: 2 to 0 leaves it
    // at 0, 1 to 2 sets it.
    option.subcpu = static_cast<std::int16_t>(c.held);
    img[0x10] = static_cast<unsigned char>(c.b10);
    img[0x11] = static_cast<unsigned char>(c.b11);
    option.extract(img.data());
    EXPECT_EQ(cpu_chg, c.cpu_chg) << c.held;
  }
}

// Several bytes are filled by more than one object, so each codec may change only its own bits.
// Byte 74 adds up as 0x0F for dual watch, 0x10 for talk back, 0x60 for revert and 0x80 from misc.
TEST_F(ImageCodec, SharedBytesGetTheBitsOfBothOwners) {
  scan.dw_timer = 15;
  scan.talk_back = 1;
  scan.revert_channel = 3;  // byte 74 bits 0-6
  misc.dcs_complement = 1;  // byte 74 bit 7
  misc.apo_time = 3;
  misc.ptt_delay = 1;
  misc.bell = 1;
  misc.rx_save = 7;    // byte 76
  front.set_mode = 1;  // byte 76 bit 3
  misc.tx_timer = 7;
  misc.penalty_timer = 3;
  misc.release_timer = 3;   // byte 77
  scan.user_scan_edit = 1;  // byte 77 bit 4
  misc.home_channel = 102;  // byte 95 bits 0-6
  Image out = packed();
  EXPECT_EQ(out[74], 0xFF);
  EXPECT_EQ(out[76], 0xFF);
  EXPECT_EQ(out[77], 0xFF);
  EXPECT_EQ(out[95], 101);
  // Each owner alone leaves the other's bits clear.
  start_case();
  misc.dcs_complement = 1;
  misc.apo_time = 3;
  misc.tx_timer = 7;
  out = packed();
  EXPECT_EQ(out[74], 0x84);  // with the scan defaults: dual watch 4
  // This bit is set because set mode is enabled by default, not because of apo_time beside it.
  EXPECT_EQ(out[76] & 0x08, 0x08);
  EXPECT_EQ(out[77] & 0x10, 0);
}

// Values are cut to their field's width before they are merged. A revert_channel of -1 has all its
// bits set, so without the mask it would also turn on bit 7, which belongs to misc.
TEST_F(ImageCodec, OutOfRangeValuesNeverSpillIntoNeighbours) {
  scan.dw_timer = 0x7FFF;
  scan.revert_channel = -1;
  misc.dcs_complement = 0;
  front.set_mode = 0;
  misc.rx_save = 0x78;
  misc.home_channel = 0;  // 0 - 1 masked to seven bits
  Image out = packed();
  EXPECT_EQ(out[74] & 0x80, 0);
  EXPECT_EQ(out[76] & 0x08, 0);
  EXPECT_EQ(out[95] & 0x80, 0);
}

// Unpacking keeps an index that its list does not have instead of clamping it; otherwise loading
// and saving an image would change the user's data. The list shows such an index as a question
// mark and the number.
TEST_F(ImageCodec, ImagesWrittenElsewhereUnpackOutsideTheLists) {
  img[0x4A] = 0x0C;  // dual watch index 12 of 11
  img[0x52] = 0xFB;  // key functions 15 and 11
  img[0x50] = 0xE0;  // power on condition 7 of 5
  img[0x15] = 0xFE;  // squelch threshold: low four bits
  extract(img.data());
  EXPECT_EQ(scan.dw_timer, 12);
  EXPECT_EQ(front.key_a, 15);
  EXPECT_EQ(front.key_b, 11);
  EXPECT_EQ(misc.power_on, 7);
  EXPECT_EQ(option.sq_threshold, 14);
  EXPECT_EQ(ValueList(dw_tab).text(scan.dw_timer), "?12");
  // Packing the unpacked values gives back the very bits.
  Image out = packed();
  EXPECT_EQ(out[0x4A] & 0x7F, 0x0C);
  EXPECT_EQ(out[0x52], 0xFB);
  EXPECT_EQ(out[0x50] & 0xE0, 0xE0);
  // The high half of byte 0x15 is not part of the threshold and is not carried over: 0xFE comes
  // back as 0x0E.
  EXPECT_EQ(out[0x15], 0x0E);
}

TEST(ValueLists, TextAndCycling) {
  const ValueList keys(key_str);
  EXPECT_EQ(keys.count(), 11);
  EXPECT_EQ(keys.text(10), "Speed Dial  ");
  EXPECT_EQ(keys.text(11), "?11");
  EXPECT_EQ(keys.text(-1), "?-1");
  EXPECT_EQ(keys.next(9), 10);
  EXPECT_EQ(keys.next(10), 0);
  // An index beyond the list also goes to the first entry, so cycling recovers from a value that
  // came from a foreign image.
  EXPECT_EQ(keys.next(13), 0);
  EXPECT_EQ(ValueList(dis_en).next(1), 0);
}

// The second argument counts 16-bit words, low byte first, not bytes. 0xFFFF + 0x0002 wraps to
// 0x0001, and adding 0x1234 gives 0x1235.
TEST_F(ImageCodec, WordSumWrapsAround) {
  const unsigned char data[] = {0xFF, 0xFF, 0x02, 0x00, 0x34, 0x12};
  EXPECT_EQ(word_sum(data, 3), 0x1235u);
  EXPECT_EQ(word_sum(data, 0), 0u);
}

TEST_F(ImageCodec, ChecksumsCoverTheirRanges) {
  for (int i = 0; i < IMAGE_SIZE; ++i) img[i] = static_cast<unsigned char>(i * 7 + 3);
  extract(img.data());
  // This has to follow extract, which sets mem_size from byte 0x11. The pattern puts 17 * 7 + 3 =
  // 0x7A there, whose clear bit 2 selects the larger memory.
  mem_size = 0;
  Image out = packed();
  // 405 words from byte 40 end at byte 849. The sum's own bytes, 38 and 39, lie outside the range,
  // so storing it does not alter it.
  unsigned s = word_sum(out.data() + 40, 405);
  EXPECT_EQ(out[38], s & 0xFF);
  EXPECT_EQ(out[39], s >> 8);
  EXPECT_EQ(out[1024], 0);
  EXPECT_EQ(out[1025], 0);
  mem_size = 1;
  out = packed();
  // The upper half has a sum only with the larger memory: 511 words from byte 1026 run to the end
  // of the image at 2047.
  s = word_sum(out.data() + 1026, 511);
  EXPECT_EQ(out[1024], s & 0xFF);
  EXPECT_EQ(out[1025], s >> 8);
}

TEST_F(ImageCodec, ClearedRangesAndKeptBytes) {
  for (auto& b : img) b = 0xA5;
  Image loaded = img;
  format(img.data());
  auto cleared = [](int i) { return save_clears(i); };
  // Bytes no object owns: kept ones are untouched, cleared ones read 0.
  for (int i : {0, 15, 18, 19, 22, 23, 60, 61, 62, 64, 66, 68, 73, 850, 895, 896, 977, 978, 1011, 1014, 1019, 1021})
    EXPECT_EQ(img[i], loaded[i]) << i;
  for (int i : {37, 45, 51, 85, 105, 109, 1035, 1046, 1047, 1100, 2047}) EXPECT_EQ(img[i], 0) << i;
  // Every byte outside the cleared ranges but those written whole is kept.
  const std::set<int> written_whole = {63, 1012, 1013, 1020, 1022, 1023};
  for (int i = 0; i < IMAGE_SIZE; ++i) {
    if (!cleared(i) && !written_whole.count(i)) {
      EXPECT_EQ(img[i], loaded[i]) << i;
    }
  }
}

// Random images reach values outside the lists and bits without an owner. The first packing is not
// compared with the random input, since it clears ranges and renews checksums; from then on the
// bytes must stay the same.
TEST_F(ImageCodec, PackingIsStableAndRoundTripsEveryByte) {
  // A fixed seed makes a failing round repeatable, as the standard defines this generator's
  // sequence exactly.
  std::mt19937 rng(58);
  for (int round = 0; round < 20; ++round) {
    start_case();
    for (auto& b : img) b = static_cast<unsigned char>(rng());
    extract(img.data());
    Image once = packed();
    Image twice = packed();
    EXPECT_EQ(once, twice) << "round " << round;
    // A packed image unpacked and packed again gives the same 2048 bytes.
    extract(img.data());
    EXPECT_EQ(packed(), once) << "round " << round;
  }
}

}  // namespace
