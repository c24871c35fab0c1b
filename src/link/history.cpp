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
  for (const char* p = m.serial; *p; ++p)
    serial += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return stamp + "-" + serial + ".k52";
}

int keep_upload(const std::string& dir, const std::string& stamp, const unsigned char* memory, double split,
                std::string& path) {
  const std::string name = upload_file_name(stamp, memory);
  path = dir + "/" + name;
  if (int err = platform::make_directories(dir)) return err;
  constexpr int MAX_SAME_SECOND = 99;
  for (int n = 2; platform::file_exists(path); ++n) {
    if (n > MAX_SAME_SECOND) return EEXIST;
    path = dir + "/" + name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".k52";
  }
  return write_data_file(path, memory, split);
}

}  // namespace radiolink
