#include "link/history.h"

#include <cctype>
#include <cerrno>

#include "files/data_io.h"
#include "image/marketing.h"
#include "platform/system.h"

namespace radiolink {

std::string upload_file_name(const std::string& stamp, const unsigned char* memory) {
  MarketingParams m;
  m.extract(memory);
  std::string serial;
  for (const char* p = m.serial; *p; ++p) serial += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return stamp + "-" + serial + ".k52";
}

int keep_upload(const std::string& dir, const std::string& stamp, const unsigned char* memory, double split,
                std::string& path, platform::FileOps& ops) {
  const std::string name = upload_file_name(stamp, memory);
  path = dir + "/" + name;
  if (int err = platform::make_directories(dir)) return err;
  unsigned char file[DATA_FILE_SIZE];
  pack_data_file(memory, split, file);
  // The name is taken by creating the file: no gap between a look and the
  // write in which another upload could take it.
  constexpr int MAX_SAME_SECOND = 99;
  for (int n = 2;; ++n) {
    const int err = platform::write_new_file(path, file, sizeof file, ops);
    if (err != EEXIST || n > MAX_SAME_SECOND) return err;
    path = dir + "/" + name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".k52";
  }
}

}  // namespace radiolink
