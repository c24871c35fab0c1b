#include "files/data_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/atomic_write.h"
#include "files/names.h"
#include "platform/system.h"

std::string read_data_file(const std::string& name, DataFileBytes& out) {
  const std::string path = find_data_file(name.c_str());
  if (!platform::file_exists(path)) return "no such file";
  if (platform::is_directory(path)) return "a directory, not a data file";
  out.size = platform::file_size(path);
  // Only a plain file is a data file: a device or a pipe would not give an image.
  if (out.size < 0) return "not a plain file";
  if (out.size < IMAGE_SIZE)
    return std::to_string(out.size) + " bytes: a data file holds " + std::to_string(DATA_FILE_SIZE);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::strerror(errno);
  const bool whole = std::fread(out.image, 1, IMAGE_SIZE, f) == IMAGE_SIZE;
  const int err = errno;
  out.has_split = whole && std::fread(out.split, 1, SPLIT_BYTES, f) == SPLIT_BYTES;
  std::fclose(f);
  if (!whole) return err ? std::strerror(err) : "the file ended inside the image";
  return "";
}

int write_data_file(const std::string& path, const unsigned char* image, double split) {
  unsigned char file[DATA_FILE_SIZE];
  pack_data_file(image, split, file);
  return platform::write_file_atomic(path, file, sizeof file);
}

void pack_data_file(const unsigned char* image, double split, unsigned char* out) {
  std::memcpy(out, image, IMAGE_SIZE);
  split_to_bytes(split, out + IMAGE_SIZE);
}
