// Data files (*.k52): the 2048-byte image as packed, then the Default Split
// as an 8-byte IEEE-754 double, least significant byte first. No header.
#pragma once

#include <bit>
#include <cstdint>

constexpr int DATA_RECORD = 512;
constexpr int DATA_RECORDS = 4;
constexpr int SPLIT_BYTES = 8;
constexpr int DATA_FILE_SIZE = DATA_RECORD * DATA_RECORDS + SPLIT_BYTES;  // 2056

// The 2056 bytes of a data file for the image and a split.
void pack_data_file(const unsigned char* image, double split, unsigned char* out);

inline void split_to_bytes(double split, unsigned char* out) {
  const auto bits = std::bit_cast<std::uint64_t>(split);
  for (int i = 0; i < SPLIT_BYTES; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

inline double split_from_bytes(const unsigned char* in) {
  std::uint64_t bits = 0;
  for (int i = SPLIT_BYTES - 1; i >= 0; --i) bits = bits << 8 | in[i];
  return std::bit_cast<double>(bits);
}
