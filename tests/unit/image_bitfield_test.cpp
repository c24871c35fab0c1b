// The byte-map vocabulary on the channel record and the channel table's flag
// arrays: tables unpack a known record and pack it back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/bitfield.h"

namespace {

using Bytes16 = std::array<unsigned char, 16>;

// Receive and transmit 146.52 MHz on the 5 kHz grid (VHF, lower-side
// injection, IF 17.7 MHz), tag "CH-001  ", CTCSS 100.0 both ways.
constexpr Bytes16 example = {0x04, 0x9A, 0x00, 0x00, 0x31, 0x1A, 0x00, 0x00,
                             0x19, 0x24, 0x0C, 0x0C, 0xA4, 0x64, 0x78, 0x72};

// The channel record's bits as the record lays them out; a channel derives
// its tone type, tag text and frequencies from these.
struct Record {
  std::int16_t rx_step2 = 0, tx_step2 = 0, rx_shift = 0, tx_shift = 0, tx_inhibit = 0, tot = 0, lockout = 0;
  std::int16_t x_flag = 0, power_low = 0, low_level = 0;
  std::int16_t decode_on = 0, decode_dcs = 0, encode_on = 0, encode_dcs = 0;
  std::int16_t ani = 0, kora = 0, code_on = 0, code = 0;  // code: the code number less one
  unsigned char fine_high = 0, fine_mid = 0, fine_low = 0;
  unsigned char c0 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0, c6 = 0, c7 = 0;  // tag codes
  std::int16_t ps_rx = 0, decode_index = 0, ps_tx = 0, encode_index = 0;
  std::uint16_t n_rx = 0, n_tx = 0;
  bool operator==(const Record&) const = default;
};

using R = BitField<Record>;
constexpr R record_map[] = {
    {&Record::rx_step2, 0, 7, 1},
    {&Record::tx_step2, 0, 6, 1},
    {&Record::rx_shift, 0, 5, 1},
    {&Record::tx_shift, 0, 4, 1},
    {&Record::tx_inhibit, 0, 3, 1},
    {&Record::tot, 0, 2, 1},
    {&Record::lockout, 0, 0, 2},
    {&Record::x_flag, 1, 7, 1},
    {&Record::power_low, 1, 6, 1},
    {&Record::low_level, 1, 4, 2},
    {&Record::decode_on, 1, 3, 1},
    {&Record::decode_dcs, 1, 2, 1},
    {&Record::encode_on, 1, 1, 1},
    {&Record::encode_dcs, 1, 0, 1},
    {&Record::ani, 2, 7, 1},
    {&Record::kora, 2, 5, 2},
    {&Record::code_on, 2, 4, 1},
    {&Record::code, 2, 0, 4},
    {&Record::fine_high, 3, 6, 2},
    {&Record::fine_mid, 3, 3, 3},
    {&Record::fine_low, 3, 0, 3},
    // Eight 6-bit codes, most significant bit first, over bytes 4-9.
    {&Record::c0, 4, 2, 6},
    word_be(&Record::c1, 4, 4, 6),
    word_be(&Record::c2, 5, 6, 6),
    {&Record::c3, 6, 0, 6},
    {&Record::c4, 7, 2, 6},
    word_be(&Record::c5, 7, 4, 6),
    word_be(&Record::c6, 8, 6, 6),
    {&Record::c7, 9, 0, 6},
    {&Record::ps_rx, 10, 7, 1},
    {&Record::decode_index, 10, 0, 7, 1},  // stored less one
    {&Record::ps_tx, 11, 7, 1},
    {&Record::encode_index, 11, 0, 7, 1},
    word_le(&Record::n_rx, 12),
    word_le(&Record::n_tx, 14),
};

constexpr Record example_record = {
    .tot = 1,
    .x_flag = 1,
    .low_level = 1,
    .decode_on = 1,
    .encode_on = 1,
    .c0 = 12,
    .c1 = 17,
    .c2 = 40,
    .c3 = 0,
    .c4 = 0,
    .c5 = 1,
    .c6 = 36,
    .c7 = 36,            // C H - 0 0 1 space space
    .decode_index = 13,  // "100.0"
    .encode_index = 13,
    .n_rx = 25764,  // (14652000 - 1770000) / 500
    .n_tx = 29304,  // 14652000 / 500
};

Record unpacked(const unsigned char* image, int base = 0) {
  Record r;
  unpack_fields<Record>(r, image, record_map, base);
  return r;
}

// Offset and value of each byte that is not 0, as "24:80 36:04".
std::string nonzero(const unsigned char* p, int n) {
  std::string s;
  char b[16];
  for (int i = 0; i < n; ++i) {
    if (p[i] == 0) continue;
    std::snprintf(b, sizeof b, "%s%d:%02X", s.empty() ? "" : " ", i, p[i]);
    s += b;
  }
  return s;
}

TEST(BitFieldMap, ChannelRecordExampleUnpacksAndPacksBack) {
  EXPECT_EQ(unpacked(example.data()), example_record);

  Bytes16 out{};
  pack_fields<Record>(example_record, out.data(), record_map);
  EXPECT_EQ(nonzero(out.data(), 16), nonzero(example.data(), 16));
}

TEST(BitFieldMap, EveryBitOfTheRecordBelongsToAFieldAndSurvives) {
  for (int bit = 0; bit < 16 * 8; ++bit) {
    Bytes16 in{}, out{};
    in[bit / 8] = static_cast<unsigned char>(0x80 >> bit % 8);
    pack_fields<Record>(unpacked(in.data()), out.data(), record_map);
    EXPECT_EQ(nonzero(out.data(), 16), nonzero(in.data(), 16)) << "bit " << 7 - bit % 8 << " of byte " << bit / 8;
  }
}

TEST(BitFieldMap, RecordMapAppliesAtTheRecordsBase) {
  // Record 2 of a table at 210, between records whose bits are all set.
  constexpr int base = 210 + 2 * 16;
  std::array<unsigned char, 2048> image{}, expected{};
  image.fill(0xFF);
  std::copy(example.begin(), example.end(), image.begin() + base);
  EXPECT_EQ(unpacked(image.data(), base), example_record);

  std::copy(example.begin(), example.end(), expected.begin() + base);
  image.fill(0);
  pack_fields<Record>(example_record, image.data(), record_map, base);
  EXPECT_EQ(nonzero(image.data(), 2048), nonzero(expected.data(), 2048));
}

// The channel table's flags: scan-list membership as two runs of "not in the
// list" bits (bit 0 of scan_list = in list D, bit 1 = in list U) and a run of
// "disabled" bits; channels 41-102 have runs of their own for D and disabled.
struct Chan {
  std::int16_t enabled = 1;
  std::int16_t scan_list = 3;
  bool operator==(const Chan&) const = default;
};

using A = BitArray<Chan>;
constexpr A chan_flags[] = {
    {&Chan::scan_list, 24, 0, 102, 1, true},   {&Chan::scan_list, 40, 0, 40, 0, true},
    {&Chan::scan_list, 1038, 40, 62, 0, true}, {&Chan::enabled, 46, 0, 40, 0, true},
    {&Chan::enabled, 1048, 40, 62, 0, true},
};

TEST(BitFieldMap, PerChannelBitArraysStartAtBitSeven) {
  std::array<Chan, 102> chans{};
  chans[0].enabled = 0;      // first bit of the first run
  chans[39].enabled = 0;     // last bit of that run: bit 0 of its fifth byte
  chans[40].enabled = 0;     // first bit of the second run
  chans[101].enabled = 0;    // the run's last byte uses bits 7 to 2
  chans[8].scan_list = 1;    // list D only: not in list U, ninth bit
  chans[49].scan_list = 2;   // list U only: not in list D, second run
  chans[101].scan_list = 0;  // in neither list

  std::array<unsigned char, 2048> image{};
  pack_bit_arrays<Chan>(chans, image.data(), chan_flags);
  EXPECT_EQ(nonzero(image.data(), 2048), "25:80 36:04 46:80 50:01 1039:40 1045:04 1048:80 1055:04");

  std::array<Chan, 102> back;
  back.fill({0, 0});  // unpacking both sets and clears
  unpack_bit_arrays<Chan>(back, image.data(), chan_flags);
  EXPECT_EQ(back, chans);

  // A radio with 40 channels: the runs stop at the end of its table.
  image.fill(0);
  pack_bit_arrays<Chan>(std::span(chans).first(40), image.data(), chan_flags);
  EXPECT_EQ(nonzero(image.data(), 2048), "25:80 46:80 50:01");
}

// A field that gets a value wider than its bits keeps to its bits, in bytes
// and in words of either byte order, and unpacks no bit of its neighbours.
TEST(BitFieldMap, ValuesKeepToTheirBits) {
  struct Wide {
    int v = 0;
  };
  struct Case {
    BitField<Wide> row;
    int value;
    const char* packed;
    int from_all_ones;
  };
  const Case cases[] = {
      {{&Wide::v, 1, 4, 2}, 0xFF, "1:30", 3},
      {{&Wide::v, 1, 0, 4}, -1, "1:0F", 15},
      {{&Wide::v, 0, 0, 7, 1}, 0, "0:7F", 128},  // with a bias of 1, 0 wraps to all bits
      {word_le(&Wide::v, 1, 0, 13), 0xFFFF, "1:FF 2:1F", 0x1FFF},
      {word_le(&Wide::v, 1, 3, 10), 0x7FFF, "1:F8 2:1F", 0x3FF},
      {word_be(&Wide::v, 1, 4, 6), 0xFF, "1:03 2:F0", 63},
      {word_le(&Wide::v, 2), 0x12345, "2:45 3:23", 0xFFFF},
  };
  for (const Case& c : cases) {
    const BitField<Wide> map[] = {c.row};
    std::array<unsigned char, 4> image{};
    pack_fields<Wide>(Wide{c.value}, image.data(), map);
    EXPECT_EQ(nonzero(image.data(), 4), c.packed) << "value " << c.value;

    image.fill(0xFF);
    Wide w;
    unpack_fields<Wide>(w, image.data(), map);
    EXPECT_EQ(w.v, c.from_all_ones) << "packed as " << c.packed;
  }
}

}  // namespace
