/*
 * Turns the name a user gives into a file that exists, and any name into text that fits a field.
 * Lookups go through find_in, which tries the exact spelling and then scans the directory without
 * regard to case; find_data_file adds the program's data directory as a second place. The display
 * functions replace unprintable bytes before they measure and cut, and nothing here keeps state
 * between calls.
 */
#include "files/names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/system.h"

// Path names only; the file system itself is asked through platform/.
namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& p) { return platform::file_size(p.string()) >= 0; }

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 0x7F may be as plain char.
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The file called leaf in dir, the exact spelling first, then any case.
bool find_in(const fs::path& dir, const std::string& leaf, fs::path& found) {
  // Exact spelling wins, so where case matters "a.K52" is not taken for "A.K52" when both exist.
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

bool printable(int ch) { return ch >= 0x20 && ch < 0x7F; }

}  // namespace

std::string data_file_name(const std::string& name) {
  const std::size_t slash = platform::last_path_separator(name);
  const std::size_t leaf = slash == std::string::npos ? 0 : slash + 1;
  // A name that ends in '/' names a directory: no file to give an extension.
  if (leaf == name.size()) return name;
  // The search starts at the leaf, so a dot in a directory does not count: "v1.2/unit" becomes
  // "v1.2/unit.K52".
  return name.find('.', leaf) == std::string::npos ? name + ".K52" : name;
}

std::string shown_name(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (!printable(static_cast<unsigned char>(c))) c = '?';
  return out;
}

std::string fit_name(const std::string& whole, int width) {
  std::string name = shown_name(whole);
  if (static_cast<int>(name.size()) <= width) return name;
  // Five is the least width that leaves a character on each side of the dots.
  if (width < 5) return name.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  const std::size_t keep = static_cast<std::size_t>(width - 3);
  // The head gets the odd character: width 10 keeps 7, 4 in front and 3 behind.
  const std::size_t head = (keep + 1) / 2, tail = keep - head;
  return name.substr(0, head) + "..." + name.substr(name.size() - tail);
}

std::string fit_leaf_name(const std::string& path, int width) {
  const std::size_t slash = platform::last_path_separator(path);
  const bool leaf = slash != std::string::npos && slash + 1 < path.size();
  std::string name = shown_name(leaf ? path.substr(slash + 1) : path);
  if (static_cast<int>(name.size()) <= width) return name;
  // Too narrow for the dots and a character, so only the last width characters remain, none for a
  // negative width.
  if (width < 4) return name.substr(name.size() - static_cast<std::size_t>(std::max(width, 0)));
  return "..." + name.substr(name.size() - static_cast<std::size_t>(width - 3));
}

std::string find_file_here(const std::string& name) {
  const fs::path given(name);
  const std::string leaf = given.filename().string();
  fs::path found;
  if (leaf.empty()) return "";
  return find_in(given.parent_path(), leaf, found) ? found.string() : "";
}

std::string find_data_file(const char* name) {
  std::string here = find_file_here(name);
  if (!here.empty()) return here;
  const fs::path given(name);
  const std::string leaf = given.filename().string();
  fs::path found;
  // Only a bare name falls back to the data directory; "sub/x.K52" is looked for in sub alone.
  if (!leaf.empty() && !given.has_parent_path()) {
    const std::string shipped = platform::data_dir();
    if (!shipped.empty() && find_in(shipped, leaf, found)) return found.string();
  }
  return name;
}
