// Data files (*.k52): the 2048-byte image as packed, then the Default Split
// as an 8-byte IEEE-754 double, least significant byte first. No header.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

constexpr int DATA_RECORD = 512;
constexpr int DATA_RECORDS = 4;
constexpr int SPLIT_BYTES = 8;
constexpr int DATA_FILE_SIZE = DATA_RECORD * DATA_RECORDS + SPLIT_BYTES;  // 2056

// The file to open for a name: a name with a directory part as given; a bare
// name in the current directory first, then in the program's data
// directory (share/tq58 beside its bin/). Within each place the
// name matches regardless of letter case, as on the DOS file system the
// names come from. A name found nowhere comes back unchanged.
std::string find_data_file(const char* name);

// The file a name means in its own directory (the current one for a bare
// name): the exact spelling first, then any case; "" when there is none.
std::string find_file_here(const std::string& name);

// A name for a message box: cut to at most width characters, the middle
// giving way to "..." so that the start and the end stay readable, and
// bytes that are no printable ASCII shown as '?'.
std::string fit_name(const std::string& name, int width);

// Reads a data file into eeprom_data and misc.split (exactly as stored); 1
// on success, 0 after showing why not. The image is not unpacked; the
// caller runs extract().
int disc_read(const char* name);

// Files, Save: the name from the file dialog, the overwrite question, the
// objects packed and written. The old file stays as it was unless every
// byte of the new one reached the disk.
void disc_save();

// Files, Open: the name from the file dialog, read and unpacked; the
// channel page redrawn. Returns cpu_chg (nonzero: the screen needs the
// other signalling layout and is rebuilt).
int disc_load();

namespace platform {
class FileOps;
}
// The file operations a save goes through: the system's, or a test's (a
// disk that fills at a chosen byte); nullptr puts the system's back.
void set_save_file_ops(platform::FileOps* ops);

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
