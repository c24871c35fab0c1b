// The channel records and the channel table in the image: byte examples of
// the radio's records as fixtures, the counts, tags, tones, groups and the
// fine-tuning data, and images written elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "channels/channel1.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/option.h"
#include "objects/objects.h"
#include "screens/channel_grid.h"
#include "shell/reset.h"
#include "state/globals.h"
#include "support/image_bytes.h"

namespace {

using Record = std::array<unsigned char, CHANNEL_RECORD>;

unsigned word(const unsigned char* p) { return p[0] | p[1] << 8u; }

// VHF, spacing 0 (5 and 6.25 kHz), lower-side injection, IF 17.7 MHz.
class ChannelCodec : public ::testing::Test {
 protected:
  void SetUp() override { reset_program_state(); }
  static Record pack(const Channel& c) {
    Record r{};
    c.format(r.data());
    return r;
  }
  static Channel unpack(const Record& r) {
    Channel c;
    c.extract(r.data());
    return c;
  }
  void uhf_spacing0() {
    hardware.band = 1;
    hardware.set_defaults(1);
    hardware.spacing = 0;
  }
};

TEST_F(ChannelCodec, TheFullRecordExample) {
  Channel c;
  c.rx_freq = c.tx_freq = 146.52;
  std::strcpy(c.tag, "CH-001  ");
  c.tone_type = 1;
  c.ctcss_dec = c.ctcss_enc = 13;  // "100.0"
  const Record r = pack(c);
  EXPECT_EQ(hex(r.data(), 16), "04 9A 00 00 31 1A 00 00 19 24 0C 0C A4 64 78 72");

  const Channel u = unpack(r);
  EXPECT_DOUBLE_EQ(u.rx_freq, 146.52);
  EXPECT_DOUBLE_EQ(u.tx_freq, 146.52);
  EXPECT_STREQ(u.tag, "CH-001  ");
  EXPECT_EQ(u.tone_type, 1);
  EXPECT_EQ(u.ctcss_dec, 13);
  EXPECT_EQ(u.ctcss_enc, 13);
  EXPECT_EQ(u.x_flag, 1);
  EXPECT_EQ(u.power_low, 0);
  EXPECT_EQ(u.low_level, 1);
  EXPECT_EQ(u.tot, 1);
  EXPECT_EQ(pack(u), r);
}

TEST_F(ChannelCodec, CountsOfBothGridsAndBack) {
  struct Case {
    double rx, tx;
    int rx_step2, tx_step2;
    unsigned n_rx, n_tx;
  };
  const Case cases[] = {
      {146.52, 146.52, 0, 0, 25764, 29304},     // (14652000 - 1770000) / 500, 14652000 / 500
      {146.52, 134.04375, 0, 1, 25764, 21447},  // 13404375 / 625: just below in double arithmetic
      {173.99375, 160.00625, 1, 1, 25007, 25601},
  };
  for (const Case& k : cases) {
    Channel c;
    c.rx_freq = k.rx, c.tx_freq = k.tx;
    c.rx_step2 = static_cast<std::int16_t>(k.rx_step2), c.tx_step2 = static_cast<std::int16_t>(k.tx_step2);
    const Record r = pack(c);
    EXPECT_EQ(word(&r[12]), k.n_rx) << k.rx;
    EXPECT_EQ(word(&r[14]), k.n_tx) << k.tx;
    const Channel u = unpack(r);
    EXPECT_NEAR(u.rx_freq, k.rx, 1e-9);
    EXPECT_NEAR(u.tx_freq, k.tx, 1e-9);
  }
  // Upper-side injection puts the oscillator above the receive frequency.
  hardware.injection = 1;
  Channel c;
  c.rx_freq = 146.52;
  EXPECT_EQ(word(&pack(c)[12]), (14652000u + 1770000u) / 500u);
  EXPECT_NEAR(unpack(pack(c)).rx_freq, 146.52, 1e-9);
}

TEST_F(ChannelCodec, CountZeroIsTheBandsDefaultFrequency) {
  const Record zero{};
  EXPECT_DOUBLE_EQ(unpack(zero).rx_freq, 134.0);
  EXPECT_DOUBLE_EQ(unpack(zero).tx_freq, 134.0);
  hardware.band = 1;
  hardware.set_defaults(1);
  EXPECT_DOUBLE_EQ(unpack(zero).rx_freq, 450.0);
  EXPECT_DOUBLE_EQ(unpack(zero).tx_freq, 450.0);
  // A frequency of 0 stores no count.
  Channel c;
  c.rx_freq = c.tx_freq = 0;
  EXPECT_EQ(word(&pack(c)[12]), 0u);
  EXPECT_EQ(word(&pack(c)[14]), 0u);
  // Upper-side injection and a count of the IF alone: 0 MHz, read as no
  // frequency set, so that packing again gives what the next load reads.
  hardware.injection = 1;
  Record at_if{};
  at_if[12] = 4430 & 0xFF, at_if[13] = 4430 >> 8;  // 44.3 MHz in 10 kHz steps
  const Channel u = unpack(at_if);
  EXPECT_DOUBLE_EQ(u.rx_freq, 450.0);
  EXPECT_EQ(pack(unpack(pack(u))), pack(u));
}

// UHF with the 5 and 6.25 kHz steps: the counts pass 65535 and the record
// keeps their low 16 bits; they load back into the band.
TEST_F(ChannelCodec, UhfSpacingZeroCountsAbove65535LoadBackInTheBand) {
  uhf_spacing0();
  const double cases[][2] = {{450.0, 450.0}, {400.0, 400.0}, {511.99375, 512.0}, {430.0125, 470.0}};
  for (const auto& f : cases) {
    Channel c;
    c.rx_freq = f[0], c.tx_freq = f[1];
    Record scratch{};
    c.rx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.rx_freq));
    c.tx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.tx_freq));
    c.format(scratch.data());
    const Channel u = unpack(scratch);
    EXPECT_NEAR(u.rx_freq, f[0], 1e-9) << f[0];
    EXPECT_NEAR(u.tx_freq, f[1], 1e-9) << f[1];
    EXPECT_EQ(pack(u), scratch);
  }
  // 450.0 MHz: oscillator 405.7 MHz = 81140 steps of 5 kHz, stored as 15604.
  Channel c;
  c.rx_freq = c.tx_freq = 450.0;
  EXPECT_EQ(word(&pack(c)[12]), 81140u - 65536u);
  EXPECT_EQ(word(&pack(c)[14]), 90000u - 65536u);
  // Any other configuration reads the count as it stands.
  hardware.spacing = 2;
  Record r{};
  r[15] = 0x10;  // 4096 steps of 10 kHz
  EXPECT_DOUBLE_EQ(unpack(r).tx_freq, 40.96);
}

TEST_F(ChannelCodec, TagCodeAndItsEnd) {
  Channel c;
  std::strcpy(c.tag, "AB c");
  const Record r = pack(c);
  // Codes 10, 11, 36, 36, 36, 36, 36, 36.
  EXPECT_EQ(hex(r.data() + 4, 6), hex(std::array<unsigned char, 6>{0x28, 0xB9, 0x24, 0x92, 0x49, 0x24}.data(), 6));
  EXPECT_STREQ(unpack(r).tag, "AB      ");

  // Every code and character of the code.
  const std::string specials = " ()+-=*/[\\]:_";
  for (int code = 0; code < 64; ++code) {
    const char ch = get_tag(static_cast<unsigned char>(code));
    const char expected = code < 10   ? static_cast<char>('0' + code)
                          : code < 36 ? static_cast<char>('A' + code - 10)
                          : code < 49 ? specials[code - 36]
                                      : '\0';
    EXPECT_EQ(ch, expected) << code;
    if (code < 49) {
      EXPECT_EQ(convert_tag(static_cast<unsigned char>(ch)), code) << code;
    }
  }
  for (unsigned char ch : {'a', 'z', '\0', '!', '.', '\x7F'}) EXPECT_EQ(convert_tag(ch), 36) << int(ch);

  // A code of 49 or more ends the tag early.
  Record early{};
  early[4] = 10 << 2 | 49 >> 4;  // "A", then code 49
  early[5] = (49 & 0x0F) << 4;
  EXPECT_STREQ(unpack(early).tag, "A");
}

TEST_F(ChannelCodec, SubAudioBitsAndIndexes) {
  Channel c;
  c.tone_type = 2;
  c.dcs_dec = 104;  // 754
  c.dcs_enc = 0;
  c.ctcss_dec = 7;  // not in force: not stored
  c.ps_rx = 1;
  Record r = pack(c);
  EXPECT_EQ(r[10], 0x80 | 103);
  EXPECT_EQ(r[11], 0x00);
  EXPECT_EQ(r[1] & 0x0F, 0x08 | 0x04 | 0x01);  // decode on, both uses-DCS bits
  Channel u = unpack(r);
  EXPECT_EQ(u.tone_type, 2);
  EXPECT_EQ(u.dcs_dec, 104);
  EXPECT_EQ(u.dcs_enc, 0);
  EXPECT_EQ(u.ctcss_dec, 0);
  EXPECT_EQ(u.ps_rx, 1);

  // Decode and encode of different types: the encode type wins.
  Record mixed{};
  mixed[1] = 0x08 | 0x02 | 0x01;  // CTCSS decode, DCS encode
  mixed[10] = 4, mixed[11] = 9;
  u = unpack(mixed);
  EXPECT_EQ(u.tone_type, 2);
  EXPECT_EQ(u.ctcss_dec, 5);
  EXPECT_EQ(u.dcs_enc, 10);

  // Code numbers 1-16 and none.
  for (int code : {0, 1, 10, 16}) {
    Channel k;
    k.sig_code = static_cast<std::int16_t>(code);
    r = pack(k);
    EXPECT_EQ(r[2] & 0x1F, code ? 0x10 | (code - 1) : 0) << code;
    EXPECT_EQ(unpack(r).sig_code, code);
  }
}

TEST_F(ChannelCodec, DcsComplementIsItsOwnInverse) {
  EXPECT_EQ(dcs_complement[0], 0);
  int paired = 0;
  for (int i = 0; i < DCS_CODES; ++i) {
    EXPECT_EQ(dcs_complement[dcs_complement[i]], i) << dcs_tab[i];
    if (dcs_complement[i] != i) ++paired;
  }
  EXPECT_EQ(paired, 104);
  EXPECT_STREQ(dcs_tab[dcs_complement[1]], "047");    // 023
  EXPECT_STREQ(dcs_tab[dcs_complement[104]], "116");  // 754
  EXPECT_STREQ(ctcss_tab[13], "100.0");
  EXPECT_STREQ(ctcss_tab[50], "254.1");
}

TEST_F(ChannelCodec, FineTuningBounds) {
  const int bounds[] = {134, 150, 174};
  for (int i = 0; i < 3; ++i) channels.fine_bound[i] = bounds[i];
  channels.fine_code[0] = 0x12;
  channels.fine_code[1] = 0x25;
  channels.fine_code[19] = 0xC0;  // the last interval, 0 to 0
  struct Case {
    double mhz;
    int low, mid, high;
  };
  const Case cases[] = {
      {150.5, 5, 4, 0},                                      // 150 lies in both intervals: the later wins
      {149.9, 2, 2, 0}, {174.0, 5, 4, 0}, {133.9, 0, 0, 0},  // in no interval
      {0.0, 0, 0, 3},                                        // 0 lies in every interval from 0 to 0; the last wins
  };
  for (const Case& k : cases) {
    Channel c;
    double f = k.mhz;
    c.set_fine_data(&f);
    EXPECT_EQ(c.fine_low, k.low) << k.mhz;
    EXPECT_EQ(c.fine_mid, k.mid) << k.mhz;
    EXPECT_EQ(c.fine_high, k.high) << k.mhz;
  }
}

// The table in the image.
class TableCodec : public ImageTest {
 protected:
  void extended() { img[17] = 0; }  // Extend EEPROM "Yes"
  void base_only() { img[17] = 0x04; }
};

TEST_F(TableCodec, GroupCountCopies) {
  extended();
  extract(img.data());
  ASSERT_EQ(mem_size, 1);
  const int counts[] = {30, 30, 42};
  for (int g = 0; g < GROUPS; ++g) channels.group_count[g] = static_cast<signed char>(g < 3 ? counts[g] : 0);
  format(img.data());
  EXPECT_EQ(hex(img.data() + 96, 9), "1E 0A 00 00 00 00 00 00 00");
  EXPECT_EQ(hex(img.data() + 1026, 9), "1E 1E 2A 00 00 00 00 00 00");
  extract(img.data());
  EXPECT_EQ(channels.group_count[2], 42);
  EXPECT_EQ(total_chans, 102);
  EXPECT_EQ(channels.left, 0);

  // A 40-channel radio keeps the counts in both copies as they are.
  img.fill(0);
  base_only();
  extract(img.data());
  channels.group_count[0] = 25, channels.group_count[1] = 15;
  format(img.data());
  EXPECT_EQ(hex(img.data() + 96, 3), "19 0F 00");
  EXPECT_EQ(hex(img.data() + 1026, 3), "19 0F 00");
  EXPECT_EQ(word(img.data() + 1024), 0u);
}

TEST_F(TableCodec, NoCountsPutsEveryChannelInGroupOne) {
  for (int ext : {0, 1}) {
    start_case();
    if (ext)
      extended();
    else
      base_only();
    extract(img.data());
    const int cap = ext ? 102 : 40;
    EXPECT_EQ(channels.group_count[0], cap);
    EXPECT_EQ(total_chans, cap);
    EXPECT_EQ(channels.left, 0);
  }
}

TEST_F(TableCodec, CountsBeyondTheRadiosChannelsAreCutToThem) {
  base_only();
  img[96] = 30, img[97] = 200, img[98] = 5;  // 235 channels in a 40-channel radio
  extract(img.data());
  EXPECT_EQ(channels.group_count[0], 30);
  EXPECT_EQ(channels.group_count[1], 10);
  EXPECT_EQ(channels.group_count[2], 0);
  EXPECT_EQ(total_chans, 40);
  EXPECT_EQ(channels.left, 0);
}

TEST_F(TableCodec, ScanListsDisabledChannelsAndGroupFlags) {
  extended();
  extract(img.data());
  // Channel 1: none, 2: D, 3: U, 4: both; channel 41: U, disabled; 102: none.
  const int lists[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) channels.chan[i].scan_list = static_cast<std::int16_t>(lists[i]);
  for (Channel& c : channels.chan) c.enabled = 1;
  channels.chan[40].scan_list = 2, channels.chan[40].enabled = 0;
  channels.chan[101].scan_list = 0;
  for (int i = 4; i < 102; ++i)
    if (i != 40 && i != 101) channels.chan[i].scan_list = 3;
  channels.group_flag[0] = 1, channels.group_flag[7] = 2, channels.group_flag[8] = 2;
  format(img.data());
  EXPECT_EQ(img[24], 0xC0);    // not in U: channels 1 and 2
  EXPECT_EQ(img[40], 0xA0);    // not in D: channels 1 and 3
  EXPECT_EQ(img[1038], 0x80);  // not in D: channel 41
  EXPECT_EQ(img[36], 0x04);    // channel 102: bit 2 of the last byte
  EXPECT_EQ(img[1045], 0x04);
  EXPECT_EQ(img[1048], 0x80);  // channel 41 disabled
  EXPECT_EQ(img[46], 0x00);
  EXPECT_EQ(img[94], 0x80);
  EXPECT_EQ(img[106], 0x01);
  EXPECT_EQ(img[107], 0x80);
  EXPECT_EQ(img[1036], 0x01);
  EXPECT_EQ(img[1037], 0x80);

  extract(img.data());
  EXPECT_EQ(channels.chan[1].scan_list, 1);
  EXPECT_EQ(channels.chan[2].scan_list, 2);
  EXPECT_EQ(channels.chan[3].scan_list, 3);
  EXPECT_EQ(channels.chan[40].scan_list, 2);
  EXPECT_EQ(channels.chan[40].enabled, 0);
  EXPECT_EQ(channels.group_flag[0], 1);
  EXPECT_EQ(channels.group_flag[7], 2);
  EXPECT_EQ(channels.group_flag[8], 2);
}

TEST_F(TableCodec, RecordsOfBothHalvesAtTheirPlaces) {
  extended();
  extract(img.data());
  std::strcpy(channels.chan[0].tag, "FIRST   ");
  std::strcpy(channels.chan[39].tag, "FORTY   ");
  std::strcpy(channels.chan[40].tag, "FORTY1  ");
  std::strcpy(channels.chan[101].tag, "LAST    ");
  format(img.data());
  auto tag_at = [&](int offset) {
    Channel c;
    c.extract(img.data() + offset);
    return std::string(c.tag);
  };
  EXPECT_EQ(tag_at(210), "FIRST   ");
  EXPECT_EQ(tag_at(210 + 39 * 16), "FORTY   ");
  EXPECT_EQ(tag_at(1056), "FORTY1  ");
  EXPECT_EQ(tag_at(1056 + 61 * 16), "LAST    ");
}

// A full image: every object's bytes as the objects pack them, the channel
// records of both halves, and noise in every byte no object owns.
TEST_F(TableCodec, ExtractThenFormatReproducesTheWholeImage) {
  std::mt19937 rng(52);
  extended();
  extract(img.data());
  for (int i = 0; i < 102; ++i) {
    Channel& c = channels.chan[i];
    c.enabled = static_cast<std::int16_t>(rng() % 2);
    c.scan_list = static_cast<std::int16_t>(rng() % 4);
    c.rx_freq = 134.0 + 0.005 * static_cast<double>(rng() % 8000);
    c.rx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.rx_freq));
    c.tx_freq = c.rx_freq;
    c.tx_step2 = c.rx_step2;
    c.tone_type = static_cast<std::int16_t>(rng() % 3);
    c.ctcss_dec = static_cast<std::int16_t>(rng() % 51), c.ctcss_enc = static_cast<std::int16_t>(rng() % 51);
    c.dcs_dec = static_cast<std::int16_t>(rng() % 105), c.dcs_enc = static_cast<std::int16_t>(rng() % 105);
    c.lockout = static_cast<std::int16_t>(rng() % 3);
    c.kora = static_cast<std::int16_t>(rng() % 4);
    c.sig_code = static_cast<std::int16_t>(rng() % 11);
    std::snprintf(c.tag, sizeof c.tag, "T%02d+-[]:", i % 100);
  }
  const int counts[] = {20, 0, 50, 32};
  for (int g = 0; g < GROUPS; ++g) channels.group_count[g] = static_cast<signed char>(g < 4 ? counts[g] : 0);
  channels.group_flag[0] = 1, channels.group_flag[3] = 2;
  for (int i : {0, 5, 15, 18, 19, 22, 23, 60, 61, 62, 64, 65, 66, 68, 73}) img[i] = static_cast<unsigned char>(rng());
  for (int i = 850; i <= 1011; ++i) img[i] = static_cast<unsigned char>(rng());
  for (int i : {1014, 1019, 1021}) img[i] = static_cast<unsigned char>(rng());
  format(img.data());  // the checksum covers some of the kept bytes
  const Image loaded = img;

  extract(img.data());
  EXPECT_EQ(total_chans, 102);
  format(img.data());
  for (int i = 0; i < IMAGE_SIZE; ++i) EXPECT_EQ(img[i], loaded[i]) << "byte " << i;
}

// Images written elsewhere: any value unpacks, draws in its 79 cells and
// packs back without spilling into a neighbour.
TEST_F(TableCodec, OddRecordsDrawInPlaceAndPackBack) {
  std::mt19937 rng(40);
  for (int round = 0; round < 200; ++round) {
    Record r;
    for (auto& b : r) b = static_cast<unsigned char>(rng());
    if (round == 0) r.fill(0xFF);
    Channel c;
    c.extract(r.data());
    const std::string line = channel_line(c, 102);
    EXPECT_EQ(line.size(), 79u);
    EXPECT_EQ(line.substr(0, 4), "102 ");
    // Packed once, the record is what the program keeps of it: unpacking
    // and packing it again changes nothing.
    Record once{}, twice{};
    c.format(once.data());
    Channel d;
    d.extract(once.data());
    d.format(twice.data());
    EXPECT_EQ(hex(twice.data(), 16), hex(once.data(), 16)) << round;
  }
  Channel c;
  c.tone_type = 1, c.ctcss_dec = 127, c.ctcss_enc = 50;
  c.lockout = 3, c.low_level = 3, c.sig_code = 16;
  const std::string line = channel_line(c, 7);
  EXPECT_EQ(line.substr(39, 18), "CTCSS ?127  254.1 ");
  EXPECT_EQ(line.substr(61, 2), "?3");
  EXPECT_EQ(line.substr(70, 4), "?3  ");
  EXPECT_EQ(line.substr(77, 2), "16");
}

}  // namespace
