// The one reader and the one writer of data files. Neither shows anything:
// the reader says what it found (and why a file could not be used, in words
// or as the system's error number), the writer where it gave up; the
// program's notices, its Retry or Cancel and the command-line tool's
// messages are their callers'.
#pragma once

#include <cstdint>
#include <string>

#include "files/datafile.h"
#include "files/file_read.h"
#include "image/image.h"
#include "platform/atomic_write.h"

// A data file's bytes as they are on the disk. OK: the image is there (and
// the split, when has_split); CANT_OPEN and CANT_READ: error says why;
// SHORT: it ends inside the image.
struct DataFileBytes : FileRead {
  unsigned char image[IMAGE_SIZE] = {};
  unsigned char split[SPLIT_BYTES] = {};
  bool has_split = false;  // the file went on past the image for all 8 bytes
  std::int64_t size = 0;   // the file's size on the disk
  Status status = MISSING;
  int error = 0;  // the system's error number, for CANT_OPEN and CANT_READ
};

// Reads the file at path (exactly that name: the callers find it). "" when
// the image is there, else why not ("no such file", "1500 bytes: a data
// file holds 2056", the system's reason); out.status and out.error say the
// same for a caller that words it its own way. A file longer than 2056
// bytes is read; its size tells.
std::string read_data_file(const std::string& path, DataFileBytes& out);

// The same for the bytes of a data file read another way (standard input):
// bytes.size() is its size.
std::string read_data_bytes(const std::string& bytes, DataFileBytes& out);

// The image and the split as a data file at path, through the atomic
// write; 0 or an errno value. The old file stays whole on failure; failed
// tells whether the file could be created at all.
int write_data_file(const std::string& path, const unsigned char* image, double split, platform::WriteStep& failed,
                    platform::FileOps& ops = platform::system_file_ops());
int write_data_file(const std::string& path, const unsigned char* image, double split);
