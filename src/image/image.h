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

// A save clears the bits the objects own before they OR their values in,
// and these, which the map clears though no setting holds them: bytes
// first to last, the bits set in `bits` of each.
struct ClearedBits {
  int first, last;
  unsigned char bits;
};
inline constexpr ClearedBits unheld_cleared[] = {
    {16, 17, 0xFF}, {20, 21, 0xFF}, {24, 59, 0xFF}, {63, 63, 0xC0}, {67, 67, 0xFF}, {74, 849, 0xFF}, {1024, 2047, 0xFF}};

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
