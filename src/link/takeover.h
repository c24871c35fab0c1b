// What a good upload brings into the program, the same for the Upload box
// and for k52: the radio's memory judged by its own checksums, kept in the
// upload history, and taken over into the image and every object. The
// callers only word the results.
#pragma once

#include <string>
#include <vector>

#include "image/image.h"
#include "link/engine.h"

namespace radiolink {

// A checksum of a memory that does not match the bytes it covers.
struct BadChecksum {
  const char* name;  // "base" or "extension"
  Checksum sum;
};

// The base checksum always; the extension checksum only where the image's
// Extend EEPROM says the radio has the extended memory (a radio without it
// holds no such word).
std::vector<BadChecksum> bad_checksums(const unsigned char* image);

// A copy in the upload history: its path, or why it could not be written.
struct Kept {
  std::string path;  // "" when the history is off
  int error = 0;     // an errno value; 0 when the copy was written or none was due
};

// What came, judged and kept before anything else can happen to it.
struct Arrival {
  std::vector<BadChecksum> bad;
  Kept kept;
};

// The checks of the radio's memory and its copy in the history directory
// (none when dir is ""), with the Default Split the program holds now, which
// the take-over keeps.
Arrival arrived(const UploadResult& up, const std::string& history_dir);

// The radio's memory into the image: its copy size (from its header) of
// bytes over the start of eeprom_data, the rest of the image as it was (a
// 1024-byte radio leaves the upper half alone), then extract, which sets
// mem_size from the image's Extend EEPROM. Nothing else changes; the
// Default Split, which the radio does not hold, stays what it was.
void take_over(const UploadResult& up);

}  // namespace radiolink
