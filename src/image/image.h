// The radio's EEPROM image: its size, byte map and checksums.
//
// Byte map (decimal offsets; "kept" bytes are never written by the program,
// so data it does not interpret travels unchanged from the radio to a file
// and back):
//   0-15 kept           16-17 options          18-19 kept        20-21 options
//   22-23 kept          24-36 channels         37 cleared        38-39 base checksum
//   40-44 channels      45 cleared             46-50 channels    51 cleared
//   52-59 hardware      60-62 kept             63 hardware       64-66 kept
//   67 hardware         68-73 kept             74 scan 6-0, misc 7
//   75 scan             76 misc 7-4 2-0, front 3                  77 misc 7-5 3-0, scan 4
//   78, 80 misc         79, 81-83 front        84, 86-93, 108 signalling
//   85, 105, 109 cleared                       94 channels       95 channels 7, misc 6-0
//   96-104, 106, 107 channels                  110-209 signalling
//   210-849 channel records 1-40               850-1011 kept (896-977 fine tuning)
//   1012-1013 marketing 1014-1019, 1021 kept   1020, 1022, 1023 marketing
//   1024-1025 extension checksum (extended radios only)
//   1026-2047 channels (1035, 1046-1047 cleared)
#pragma once

constexpr int IMAGE_SIZE = 2048;
constexpr int BASE_SIZE = 1024;

// The image as last packed, loaded or uploaded. All zero at start.
extern unsigned char eeprom_data[IMAGE_SIZE];

// The 16-bit wrap-around sum of count little-endian words.
unsigned word_sum(const unsigned char* data, int count);

// A save clears the bits the objects own (each object marks them from its
// field list) before they OR their values in, and these, which the map
// clears though no setting holds them: the checksums, the spare bits of the
// bytes the objects share and the bytes between them. Bytes first to last,
// the bits set in `bits` of each.
struct ClearedBits {
  int first, last;
  unsigned char bits;
};
inline constexpr ClearedBits unheld_cleared[] = {
    {16, 17, 0xF0},     {20, 20, 0x80},     {21, 21, 0xF0},     {36, 36, 0x03},     {37, 39, 0xFF},
    {45, 45, 0xFF},     {51, 51, 0xFF},     {59, 59, 0x1F},     {63, 63, 0xC0},     {67, 67, 0xF8},
    {78, 78, 0x1F},     {79, 79, 0xF8},     {80, 80, 0x1F},     {81, 81, 0x70},     {84, 84, 0xE0},
    {85, 85, 0xFF},     {105, 105, 0xFF},   {107, 107, 0x7F},   {108, 108, 0x80},   {109, 109, 0xFF},
    {1024, 1025, 0xFF}, {1035, 1035, 0xFF}, {1037, 1037, 0x7F}, {1045, 1045, 0x03}, {1046, 1047, 0xFF},
    {1055, 1055, 0x03},
};
// Bytes no object may own and a save never touches: they travel unchanged
// from the radio to a file and back.
struct ByteRange {
  int first, last;
};
inline constexpr ByteRange kept_ranges[] = {{0, 15},  {18, 19},    {22, 23},     {60, 62},    {64, 66},
                                            {68, 73}, {850, 1011}, {1014, 1019}, {1021, 1021}};

// Checksums: base over bytes 40-849, extension over 1026-2047.
constexpr int BASE_SUM_AT = 38, BASE_SUM_FROM = 40, BASE_SUM_WORDS = 405;
constexpr int EXT_SUM_AT = 1024, EXT_SUM_FROM = 1026, EXT_SUM_WORDS = 511;

// A checksum as the image holds it, beside what the bytes it covers sum to.
struct Checksum {
  unsigned held, sum;
  bool ok() const { return held == sum; }
};
Checksum base_checksum(const unsigned char* image);
Checksum extension_checksum(const unsigned char* image);
