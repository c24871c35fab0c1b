// Every successful upload is kept as an ordinary data file, so that what was
// in a radio can be loaded again whatever happens to the program's data
// afterwards.
#pragma once

#include <string>

#include "platform/atomic_write.h"

namespace radiolink {

// "<stamp>-<serial>.k52": the stamp YYYYMMDD-HHMMSS, the serial number as
// the memory holds it (characters a file name cannot hold as '_').
std::string upload_file_name(const std::string& stamp, const unsigned char* memory);

// Writes the 2048 bytes of memory and the Default Split as a data file into
// dir (created when missing), under a name of its own: a second upload in
// the same second gets "-2" and so on. Each copy is a new file, created
// whole under a name nothing had, so that two uploads at once never take
// the same name and a symbolic link in the history is never written
// through. Returns 0, or an errno value; path gets the file's name either
// way.
int keep_upload(const std::string& dir, const std::string& stamp, const unsigned char* memory, double split,
                std::string& path, platform::FileOps& ops = platform::system_file_ops());

}  // namespace radiolink
