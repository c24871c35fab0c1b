#include "files/helpfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/atomic_write.h"
#include "platform/system.h"
#include "platform/xdg.h"

namespace {

// One line of the file as it is there, line end included; false at the end
// of the file with nothing read.
bool read_raw_line(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(f)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

bool is_marker(const std::string& line) { return !line.empty() && line[0] == '\\'; }

// The number after the backslash, read as atoi reads it (leading blanks, a
// sign, digits, the rest ignored), held within the range of an int.
int marker_number(const std::string& line) {
  const long n = std::strtol(line.c_str() + 1, nullptr, 10);
  return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

// Everything up to the line's last CR (or its LF when it has no CR).
std::string cut_line_end(std::string line) {
  const std::size_t cr = line.rfind('\r');
  if (cr != std::string::npos)
    line.erase(cr);
  else if (!line.empty() && line.back() == '\n')
    line.pop_back();
  return line;
}

// The path with the extension of its file name replaced (or appended).
std::string with_extension(const std::string& path, const char* ext) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_ext ? path.substr(0, dot) : path) + ext;
}

std::string file_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A short name (FNV-1a) for one help file: its place, size and time. The
// cache keeps an index for each and never takes one for another's, also
// when an installed help file is replaced by one with an older time.
std::string file_tag(const std::string& path, std::int64_t size, std::int64_t mtime) {
  const std::string key = path + '\0' + std::to_string(size) + '\0' + std::to_string(mtime);
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// The first of the directories that holds a file of that name.
std::string find_file(const std::string& name, const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    std::string candidate = dir.empty() ? name : dir + "/" + name;
    if (platform::file_size(candidate) >= 0) return candidate;
  }
  return {};
}

// The markers of the help file from its start: the number and where the
// text after the marker line begins.
std::vector<HelpFile::Entry> scan_markers(std::FILE* f) {
  std::vector<HelpFile::Entry> entries;
  std::rewind(f);
  std::string line;
  while (read_raw_line(f, line))
    if (is_marker(line)) entries.push_back({marker_number(line), std::ftell(f)});
  return entries;
}

}  // namespace

HelpPlaces HelpPlaces::standard() {
  HelpPlaces p;
  p.dirs = {""};
  if (std::string data = platform::data_dir(); !data.empty()) p.dirs.push_back(data);
  p.cache_dir = platform::user_dir(platform::UserDir::CACHE);
  return p;
}

HelpFile::~HelpFile() {
  if (help_) std::fclose(help_);
}

HelpFile::Opened HelpFile::open(const char* base, const HelpPlaces& places) {
  std::string name = base ? base : "";
  if (name.find('.') == std::string::npos) name += ".HLP";
  const std::string path = find_file(name, places.dirs);
  if (path.empty()) return NO_FILE;
  help_ = std::fopen(path.c_str(), "rb");
  if (!help_ || !platform::file_mtime(path, help_time_)) {
    if (help_) std::fclose(help_);
    help_ = nullptr;
    return CANT_OPEN;
  }
  help_path_ = path;

  // The index beside the help file, else one in the cache named after the
  // help file.
  index_places_.push_back(with_extension(path, ".HDX"));
  if (!places.cache_dir.empty()) {
    const std::string where = path[0] == '/' ? path : platform::current_dir() + "/" + path;
    cache_dir_ = places.cache_dir;
    cache_index_ = cache_dir_ + "/" + with_extension(file_part(path), "") + "-" +
                   file_tag(where, platform::file_size(path), help_time_) + ".HDX";
    index_places_.push_back(cache_index_);
  }
  return OPENED;
}

std::string HelpFile::fresh_index() const {
  for (const std::string& p : index_places_) {
    std::int64_t t;
    // The program never writes an index through a symbolic link, so one
    // that is a link is not its index.
    if (platform::is_symlink(p)) continue;
    if (platform::file_size(p) >= 0 && platform::file_mtime(p, t) && t >= help_time_) return p;
  }
  return "";
}

void HelpFile::scan() { index_ = scan_markers(help_); }

bool HelpFile::build_index() {
  scan();
  const std::string text = index_text(index_);
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  for (const std::string& p : index_places_) {
    if (p == cache_index_ && !platform::make_dirs(cache_dir_)) continue;
    // The help file's directory may be anyone's (an unpacked archive): a
    // link by the index's name there is not written through.
    if (platform::write_file_atomic(p, data, text.size(), platform::WriteRule::NO_LINK) == 0) {
      index_path_ = p;
      return true;
    }
  }
  return false;
}

bool HelpFile::load_index(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return false;
  index_ = parse_index(text);
  index_path_ = path;
  return true;
}

std::string HelpFile::index_text(const std::vector<Entry>& entries) {
  std::string text;
  char buf[48];
  for (const Entry& e : entries) {
    std::snprintf(buf, sizeof buf, "%d, %ld\n", e.topic, e.offset);
    text += buf;
  }
  return text;
}

std::vector<HelpFile::Entry> HelpFile::parse_index(const std::string& text) {
  // As "%d,%ld\n" reads it: blanks before each number, the comma right
  // after the topic, any white space after the offset.
  std::vector<Entry> entries;
  const char* p = text.c_str();
  for (;;) {
    char* end;
    errno = 0;
    const long topic = std::strtol(p, &end, 10);
    if (end == p || errno || topic < INT_MIN || topic > INT_MAX || *end != ',') break;
    p = end + 1;
    const long offset = std::strtol(p, &end, 10);
    if (end == p || errno) break;
    entries.push_back({static_cast<int>(topic), offset});
    p = end;
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
  }
  return entries;
}

const HelpFile::Entry* HelpFile::find(int topic) const {
  const auto e = std::find_if(index_.begin(), index_.end(), [topic](const Entry& x) { return x.topic == topic; });
  return e == index_.end() ? nullptr : &*e;
}

std::vector<std::string> HelpFile::read(long offset) {
  std::vector<std::string> lines;
  if (!help_ || offset < 0 || std::fseek(help_, offset, SEEK_SET) != 0) return lines;
  std::string raw;
  while (static_cast<int>(lines.size()) < MAX_LINES && read_raw_line(help_, raw) && !is_marker(raw)) {
    const std::string line = cut_line_end(raw);
    // A long line comes as pieces of at most LINE_WIDTH characters.
    std::size_t at = 0;
    do {
      lines.push_back(line.substr(at, LINE_WIDTH));
      at += LINE_WIDTH;
    } while (at < line.size() && static_cast<int>(lines.size()) < MAX_LINES);
  }
  return lines;
}
