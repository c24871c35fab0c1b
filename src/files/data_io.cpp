#include "files/data_io.h"

#include <cstring>

#include "platform/plain_file.h"
#include "platform/system.h"

namespace {

// What the reader found, in words for a message.
std::string problem(const DataFileBytes& f) {
  switch (f.status) {
    case DataFileBytes::OK:
      return "";
    case DataFileBytes::MISSING:
      return "no such file";
    case DataFileBytes::DIRECTORY:
      return "a directory, not a data file";
    case DataFileBytes::NOT_PLAIN:
      return "not a plain file";
    case DataFileBytes::CANT_OPEN:
    case DataFileBytes::CANT_READ:
      return platform::error_text(f.error);
    case DataFileBytes::SHORT:
      // Shorter when read than when measured: it changed meanwhile.
      if (f.size >= IMAGE_SIZE) return "the file ended inside the image";
      return std::to_string(f.size) + " bytes: a data file holds " + std::to_string(DATA_FILE_SIZE);
  }
  return "";
}

// The image and the split from the bytes read.
DataFileBytes::Status take_bytes(const std::string& bytes, DataFileBytes& out) {
  // Tested before any copy, so a short input leaves the cleared image untouched.
  if (bytes.size() < static_cast<std::size_t>(IMAGE_SIZE)) return DataFileBytes::SHORT;
  std::memcpy(out.image, bytes.data(), IMAGE_SIZE);
  // A tail of 1 to 7 bytes after the image is ignored: the status is still OK, with has_split
  // false.
  out.has_split = bytes.size() >= static_cast<std::size_t>(DATA_FILE_SIZE);
  if (out.has_split) std::memcpy(out.split, bytes.data() + IMAGE_SIZE, SPLIT_BYTES);
  return DataFileBytes::OK;
}

DataFileBytes::Status read_into(const std::string& path, DataFileBytes& out) {
  // Only a plain file is a data file: a device or a pipe would not give an
  // image (and a pipe would wait for a writer).
  const platform::PlainFile f = platform::read_plain_file(path, DATA_FILE_SIZE);
  switch (f.status) {
    case platform::PlainFile::MISSING:
      return DataFileBytes::MISSING;
    case platform::PlainFile::NOT_PLAIN:
      return platform::is_directory(path) ? DataFileBytes::DIRECTORY : DataFileBytes::NOT_PLAIN;
    case platform::PlainFile::UNREADABLE:
      out.error = f.error;
      return f.opened ? DataFileBytes::CANT_READ : DataFileBytes::CANT_OPEN;
    case platform::PlainFile::OK:
    case platform::PlainFile::TOO_LARGE:
      break;
  }
  out.size = f.size;
  return take_bytes(f.bytes, out);
}

}  // namespace

std::string read_data_file(const std::string& path, DataFileBytes& out) {
  out = DataFileBytes();
  out.status = read_into(path, out);
  return problem(out);
}

std::string read_data_bytes(const std::string& bytes, DataFileBytes& out) {
  out = DataFileBytes();
  out.size = static_cast<std::int64_t>(bytes.size());
  out.status = take_bytes(bytes, out);
  return problem(out);
}

int write_data_file(const std::string& path, const unsigned char* image, double split, platform::WriteStep& failed,
                    platform::FileOps& ops) {
  unsigned char file[DATA_FILE_SIZE];
  pack_data_file(image, split, file);
  return platform::write_file_atomic(path, file, sizeof file, failed, ops);
}

int write_data_file(const std::string& path, const unsigned char* image, double split) {
  // For callers that need only the errno value; the step that failed is dropped.
  platform::WriteStep failed;
  return write_data_file(path, image, split, failed);
}

void pack_data_file(const unsigned char* image, double split, unsigned char* out) {
  std::memcpy(out, image, IMAGE_SIZE);
  // Least significant byte first: a split of 1.0 ends the file with six zero bytes, then F0 3F.
  split_to_bytes(split, out + IMAGE_SIZE);
}
