// Data files read and written without a screen, for the command-line tool:
// the caller is told why a file could not be used and says it its own way.
#pragma once

#include <cstdint>
#include <string>

#include "files/datafile.h"
#include "image/image.h"

// A data file's bytes as they are on the disk.
struct DataFileBytes {
  unsigned char image[IMAGE_SIZE] = {};
  unsigned char split[SPLIT_BYTES] = {};
  bool has_split = false;   // the file went on past the image for all 8 bytes
  std::int64_t size = 0;    // the file's size on the disk
};

// Reads the file at path (found as the program finds a data file). "" on
// success, else why not ("no such file", "1500 bytes: a data file holds
// 2056", the system's reason). A file longer than 2056 bytes is read; its
// size tells. Nothing is shown.
std::string read_data_file(const std::string& path, DataFileBytes& out);

// The image and the split as a data file at path, through the atomic
// write; 0 or an errno value. The old file stays whole on failure.
int write_data_file(const std::string& path, const unsigned char* image, double split);
