#include "files/datafile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/misc.h"
#include "platform/system.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/toolkit/zwindows.h"

// Path names only; the file system itself is asked through platform/.
namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& p) { return platform::file_size(p.string()) >= 0; }

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The file called leaf in dir, the exact spelling first, then any case.
bool find_in(const fs::path& dir, const std::string& leaf, fs::path& found) {
  if (is_file(dir / leaf)) {
    found = dir / leaf;
    return true;
  }
  std::vector<platform::DirEntry> entries;
  if (!platform::list_dir(dir.string(), entries)) return false;
  for (const platform::DirEntry& e : entries) {
    if (!e.is_dir && same_name(e.name, leaf) && is_file(dir / e.name)) {
      found = dir / e.name;
      return true;
    }
  }
  return false;
}

// A split from a file written elsewhere stays inside what the page allows.
double sane_split(double split) {
  if (std::isnan(split)) return 0.0;
  if (split > SPLIT_MAX) return SPLIT_MAX;
  if (split < -SPLIT_MAX) return -SPLIT_MAX;
  return split;
}

void notice(const char* text) {
  zNotice box(8, 20, warning_atr, text);
  box.wait();
}

}  // namespace

std::string find_data_file(const char* name) {
  const fs::path given(name);
  const std::string leaf = given.filename().string();
  fs::path found;
  if (leaf.empty()) return name;
  if (given.has_parent_path()) return find_in(given.parent_path(), leaf, found) ? found.string() : name;
  if (find_in("", leaf, found)) return found.string();
  const std::string shipped = platform::data_dir();
  if (!shipped.empty() && find_in(shipped, leaf, found)) return found.string();
  return name;
}

int disc_read(const char* name) {
  const std::string path = find_data_file(name);
  // Only a plain file is a data file: a directory or a device would not
  // give an image (and a pipe would wait for a writer).
  std::FILE* f = is_file(path) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!f) {
    std::string text = "Problem opening file\n    ";
    text += name;
    text += "\n\n   Press any key";
    notice(text.c_str());
    return 0;
  }
  // Read into a buffer first: a short file leaves the image as it was.
  unsigned char image[DATA_RECORD * DATA_RECORDS];
  const std::size_t records = std::fread(image, DATA_RECORD, DATA_RECORDS, f);
  if (records < DATA_RECORDS) {
    std::fclose(f);
    notice("Problem reading from file");
    return 0;
  }
  std::memcpy(eeprom_data, image, sizeof image);
  unsigned char split[SPLIT_BYTES];
  // A file that ends inside the split keeps the split held.
  if (std::fread(split, 1, SPLIT_BYTES, f) == SPLIT_BYTES) misc.split = sane_split(split_from_bytes(split));
  data_edited = 0;
  std::fclose(f);
  return 1;
}
