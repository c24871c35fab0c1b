// The signalling codecs: the byte examples of the radio's memory map as
// fixtures, in the paging and the two-tone form.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "image/image.h"
#include "image/option.h"
#include "objects/objects.h"
#include "shell/reset.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "state/globals.h"
#include "support/image_bytes.h"

namespace {

class SignalCodec : public ImageTest {
 protected:
  static std::string page_code(int i) {
    return std::string(reinterpret_cast<const char*>(signal_params.page_codes[i]), 3);
  }
};

TEST_F(SignalCodec, DigitCodeBothWays) {
  const char chars[] = "0123456789ABCD*#";
  for (int v = 0; v < 16; ++v) {
    EXPECT_EQ(mk_digit(static_cast<unsigned char>(chars[v])), v) << chars[v];
    EXPECT_EQ(dcvt(static_cast<unsigned char>(v)), chars[v]);
  }
  EXPECT_EQ(mk_digit('a'), 10);
  EXPECT_EQ(mk_digit('d'), 13);
  EXPECT_EQ(mk_digit('E'), 0);  // letters after D pack as 0
}

TEST_F(SignalCodec, VariableLengthCodes) {
  struct Case {
    const char* code;
    const char* bytes;
    const char* reads;
  };
  const Case cases[] = {
      {"1234-----------", "41 23 40 00 00 00 00 00", "1234-----------"},
      {"*#AD-----------", "4E FA D0 00 00 00 00 00", "*#AD-----------"},
      {"123456789ABCD*#", "F1 23 45 67 89 AB CD EF", "123456789ABCD*#"},
      {"7--------------", "17 00 00 00 00 00 00 00", "7--------------"},
      {"---------------", "00 00 00 00 00 00 00 00", "---------------"},
      {"-12------------", "00 00 00 00 00 00 00 00", "---------------"},  // a first dash empties it
      {"ab-------------", "2A B0 00 00 00 00 00 00", "AB-------------"},  // read back in upper case
  };
  for (const Case& c : cases) {
    unsigned char out[CODE_BYTES] = {};
    pack_code(c.code, out);
    EXPECT_EQ(hex(out, CODE_BYTES), c.bytes) << c.code;
    char back[CODE_SIZE];
    unpack_code(out, back);
    EXPECT_STREQ(back, c.reads) << c.code;
  }
}

TEST_F(SignalCodec, AniAndMemoriesAtTheirBytes) {
  std::strcpy(signal_params.ani_code, "1234-----------");
  std::strcpy(signal_params.dtmf_codes[0], "*#AD-----------");
  std::strcpy(signal_params.dtmf_codes[9], "123456789ABCD*#");
  Image out = packed();
  EXPECT_EQ(hex(out.data() + 0x56, 8), "41 23 40 00 00 00 00 00");
  EXPECT_EQ(hex(out.data() + 0x6E, 3), "4E FA D0");
  EXPECT_EQ(hex(out.data() + 0x6E + 8, 8), "00 00 00 00 00 00 00 00");  // memory 2 empty
  EXPECT_EQ(hex(out.data() + 0xB6, 8), "F1 23 45 67 89 AB CD EF");
  reset_program_state();
  unpack(out);
  EXPECT_STREQ(signal_params.ani_code, "1234-----------");
  EXPECT_STREQ(signal_params.dtmf_codes[0], "*#AD-----------");
  EXPECT_STREQ(signal_params.dtmf_codes[1], "---------------");
  EXPECT_STREQ(signal_params.dtmf_codes[9], "123456789ABCD*#");
}

TEST_F(SignalCodec, PagingCodes) {
  struct Case {
    const char* code;
    int dec;
    const char* bytes;
    const char* reads;
    int dec_back;
  };
  const Case cases[] = {
      {"123", 1, "11 23", "123", 1}, {"123", 0, "01 23", "123", 0},
      {"000", 1, "10 00", "000", 1}, {"000", 0, "00 00", "---", 0},  // indistinguishable from an empty code
      {"---", 0, "00 00", "---", 0}, {"*#D", 0, "0E FD", "*#D", 0},
  };
  for (const Case& c : cases) {
    start_case();
    std::memcpy(signal_params.page_codes[3], c.code, 4);
    signal_params.page_dec[3] = static_cast<std::int16_t>(c.dec);
    Image out = packed();
    EXPECT_EQ(hex(out.data() + 0xBE + 6, 2), c.bytes) << c.code << c.dec;
    reset_program_state();
    unpack(out);
    EXPECT_EQ(page_code(3), c.reads) << c.code << c.dec;
    EXPECT_EQ(signal_params.page_dec[3], c.dec_back) << c.code << c.dec;
  }
}

TEST_F(SignalCodec, DefaultsPack) {
  Image out = packed();
  EXPECT_EQ(out[0x54], 0x06);  // ANI delay 100 msec, speed 50 msec
  EXPECT_EQ(out[0x6C], 0x02);  // Call Times 3 times
  const unsigned char none[20] = {};
  EXPECT_EQ(hex(out.data() + 0xBE, 20), hex(none, 20));  // ten empty paging codes
}

TEST_F(SignalCodec, EachFormPacksOnlyItsOwnBitsOfByte6C) {
  struct Case {
    int subcpu;
    unsigned byte6c;
  };
  // Answer Back and Delay Time are the paging form's, Auto Reset and Group
  // Call the two-tone form's; DTMF Speed, A to D keys and Call Times both.
  const Case cases[] = {{0, 0x3F}, {1, 0x7B}, {2, 0x3F}};
  for (const Case& c : cases) {
    start_case();
    option.subcpu = static_cast<std::int16_t>(c.subcpu);
    signal_params.dtmf_speed_time = 1;
    signal_params.ad_keys = 1;
    signal_params.call_times = 3;
    signal_params.answer_back = 1;
    signal_params.dtmf_delay_time = 1;
    signal_params.auto_reset = 1;
    signal_params.group_call_mode = 2;
    Image out = packed();
    EXPECT_EQ(out[0x6C], c.byte6c) << c.subcpu;
  }
}

TEST_F(SignalCodec, FormSwitchKeepsTheOtherFormsFieldsInTheObjectOnly) {
  signal_params.answer_back = 1;
  signal_params.dtmf_delay_time = 1;
  option.subcpu = 1;
  Image two_tone = packed();
  EXPECT_EQ(two_tone[0x6C] & 0x0C, 0);  // neither answer back nor delay time
  EXPECT_EQ(signal_params.answer_back, 1);
  EXPECT_EQ(signal_params.dtmf_delay_time, 1);
  // Unpacking in the two-tone form leaves them as they were.
  Image img6c{};
  img6c[0x6C] = 0x4C;  // auto reset, group call 3: the two-tone form's bits
  img6c[0x11] = 0x00;
  img6c[0x10] = 0x01;  // Sub CPU 2Tone
  unpack(img6c);
  EXPECT_EQ(option.subcpu, 1);
  EXPECT_EQ(signal_params.answer_back, 1);
  EXPECT_EQ(signal_params.dtmf_delay_time, 1);
  EXPECT_EQ(signal_params.auto_reset, 1);
  EXPECT_EQ(signal_params.group_call_mode, 3);
  // In the paging form the same bits are Answer Back and Delay Time.
  img6c[0x11] = 0x01;
  img6c[0x6C] = 0x00;
  unpack(img6c);
  EXPECT_EQ(signal_params.answer_back, 0);
  EXPECT_EQ(signal_params.dtmf_delay_time, 0);
  EXPECT_EQ(signal_params.auto_reset, 1);  // kept
}

// ------------------------------------------------------------- two-tone

struct Entry {
  int group, first, second;
};

void set_entry(int i, Entry e) {
  signal_params.page_codes[i][TT_GROUP] = static_cast<unsigned char>(e.group);
  signal_params.page_codes[i][TT_FIRST] = static_cast<unsigned char>(e.first);
  signal_params.page_codes[i][TT_SECOND] = static_cast<unsigned char>(e.second);
}

Entry entry(int i) {
  const unsigned char* c = signal_params.page_codes[i];
  return {c[TT_GROUP], c[TT_FIRST], c[TT_SECOND]};
}

TEST_F(SignalCodec, TwoToneCodesBothFormats) {
  struct Case {
    int format;
    Entry e;
    const char* bytes;
    Entry reads;
  };
  const Case cases[] = {
      {TONE_STANDARD, {1, 3, 7}, "03 07", {1, 3, 7}},      // MOTOROLA  1
      {TONE_STANDARD, {14, 0, 9}, "BE C7", {14, 0, 9}},    // REACH GRP A
      {TONE_STANDARD, {0, 4, 5}, "FF FF", {0, 0, 0}},      // no group
      {TONE_STANDARD, {13, 55, 0}, "BA 83", {13, 55, 0}},  // PLECTRON's last tone
      {TONE_STANDARD, {11, 10, 0}, "72 68", {11, 10, 0}},  // GE/99 GRP C's eleventh
      {TONE_USER_DEFINED, {19, 5, 240}, "05 F0", {19, 5, 240}}, {TONE_USER_DEFINED, {0, 5, 240}, "FF FF", {0, 0, 0}},
      {TONE_STANDARD, {45, 45, 45}, "FF FF", {0, 0, 0}},  // paging-form bytes: no group
  };
  for (const Case& c : cases) {
    start_case();
    option.subcpu = 1;
    signal_params.tone_format = static_cast<std::int16_t>(c.format);
    set_entry(2, c.e);
    Image out = packed();
    EXPECT_EQ(hex(out.data() + 0xBE + 4, 2), c.bytes) << c.e.group;
    std::memset(signal_params.page_codes, 0, sizeof signal_params.page_codes);
    unpack(out);
    Entry r = entry(2);
    EXPECT_EQ(r.group, c.reads.group) << c.bytes;
    if (r.group != 0) {
      EXPECT_EQ(r.first, c.reads.first) << c.bytes;
      EXPECT_EQ(r.second, c.reads.second) << c.bytes;
    }
  }
}

TEST_F(SignalCodec, TwoToneUnpackingInTheStandardFormat) {
  struct Case {
    unsigned char b0, b1;
    Entry reads;
    const char* group;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {0x0B, 0x0E, {2, 1, 4}, "MOTOROLA  2", " 600.9", " 707.3"},
      {0x00, 0x09, {1, 0, 9}, "MOTOROLA  1", " 330.5", " 539.0"},
      {0xEF, 0xEC, {18, 9, 6}, "REACH GRP E", " 588.0", " 653.0"},
      // Numbers the tables do not cover: shown as the raw index.
      {0x1E, 0x1F, {3, 10, 11}, "MOTOROLA  3", "   ?10", "   ?11"},
      {0xBB, 0x83, {13, 56, 0}, "PLECTRON   ", "   ?56", " 282.2"},
      // A first number from 240 on: user tones.
      {0xF5, 0xF0, {19, 5, 0}, "   USER    ", "005   ", "000   "},
      // A second tone of another group's range stays the byte it was.
      {0x03, 0x0E, {1, 3, 14}, "MOTOROLA  1", " 389.0", "   ?14"},
  };
  for (const Case& c : cases) {
    start_case();
    option.subcpu = 1;
    Image in{};
    in[0x10] = 0x01;
    in[0xBE] = c.b0;
    in[0xBF] = c.b1;
    unpack(in);
    Entry r = entry(0);
    EXPECT_EQ(r.group, c.reads.group) << int(c.b0);
    EXPECT_EQ(r.first, c.reads.first) << int(c.b0);
    EXPECT_EQ(r.second, c.reads.second) << int(c.b0);
    EXPECT_EQ(group_text(r.group, TONE_STANDARD), c.group);
    EXPECT_EQ(tone_text(r.group, r.first), c.first);
    EXPECT_EQ(tone_text(r.group, r.second), c.second);
    // Packed again, the two bytes are what they were.
    Image out = packed();
    EXPECT_EQ(hex(out.data() + 0xBE, 2), hex(in.data() + 0xBE, 2)) << int(c.b0);
  }
}

TEST_F(SignalCodec, StandardUserTonesNeverBecomeNoGroupNorWrap) {
  option.subcpu = 1;
  set_entry(0, {19, 14, 15});
  set_entry(1, {19, 200, 240});
  Image out = packed();
  EXPECT_EQ(hex(out.data() + 0xBE, 4), "FE FE FE FE");
}

// Every pair of bytes in either format: what one unpack and pack gives is
// stable from then on, and a code of one group's range comes back as it was.
TEST_F(SignalCodec, EveryTwoToneByteSettlesAfterOnePass) {
  for (int format : {TONE_STANDARD, TONE_USER_DEFINED})
    for (int b0 = 0; b0 < 256; ++b0)
      for (int b1 = 0; b1 < 256; ++b1) {
        const unsigned char in[2] = {static_cast<unsigned char>(b0), static_cast<unsigned char>(b1)};
        unsigned char e[4] = {}, once[2] = {}, twice[2] = {};
        unpack_2tone(in, format, e);
        pack_2tone(e, format, once);
        unpack_2tone(once, format, e);
        pack_2tone(e, format, twice);
        ASSERT_EQ(hex(once, 2), hex(twice, 2)) << format << " " << b0 << " " << b1;
        if (b0 != 0xFF && b0 < 240) {
          ASSERT_EQ(hex(once, 2), hex(in, 2)) << format << " " << b0 << " " << b1;
        }
      }
}

TEST_F(SignalCodec, SubCpuChangeEmptiesTheCodes) {
  for (int i = 0; i < PAGE_CODES; ++i) {
    std::memcpy(signal_params.page_codes[i], "123", 4);
    signal_params.page_dec[i] = 1;
  }
  signal_params.reset_page_codes(1);
  for (int i = 0; i < PAGE_CODES; ++i) {
    EXPECT_EQ(signal_params.page_codes[i][TT_GROUP], 0) << i;
    EXPECT_EQ(signal_params.page_dec[i], 0) << i;
  }
  signal_params.reset_page_codes(2);
  for (int i = 0; i < PAGE_CODES; ++i) EXPECT_EQ(page_code(i), "---") << i;
}

TEST_F(SignalCodec, ToneTablesAndBases) {
  // Each group's table fits the range of its numbers; the picker offers
  // no more than the table holds.
  const int offered[] = {0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 16, 56, 10, 10, 10, 10, 10, 0};
  for (int g = 0; g <= USER_GROUP; ++g) {
    EXPECT_EQ(tones_offered(g), offered[g]) << g;
    EXPECT_GE(static_cast<int>(tone_table(g).size()), offered[g]) << g;
    for (const char* t : tone_table(g)) EXPECT_EQ(std::strlen(t), 6u) << g;
    if (g >= 1 && g < USER_GROUP) {
      EXPECT_LE(group_base(g) + offered[g], group_base(g + 1)) << g;
    }
  }
  EXPECT_EQ(tone_table(6).size(), 12u);  // MOTOROLA  6 keeps two it does not offer
  EXPECT_STREQ(tone_table(6)[11], " 979.9");
  EXPECT_STREQ(tone_table(13)[55], "3062.0");
  EXPECT_EQ(group_base(USER_GROUP), 240);
  EXPECT_EQ(tone_text(0, 3), "------");
}

}  // namespace
