#include "files/helpfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/atomic_write.h"
#include "platform/system.h"
#include "platform/xdg.h"

namespace {

// The help file read in blocks: memory stays at one block and what the
// caller keeps, whatever the length of a line (a file that is one line of a
// gigabyte is read through, never held).
class BlockReader {
 public:
  // From offset on; false when the file cannot be placed there.
  bool start(std::FILE* f, long offset) {
    f_ = f;
    at_ = size_ = 0;
    base_ = offset;
    return f && offset >= 0 && std::fseek(f, offset, SEEK_SET) == 0;
  }
  // The next byte, or EOF.
  int get() {
    if (at_ == size_ && !fill()) return EOF;
    return static_cast<unsigned char>(buf_[at_++]);
  }
  // Past the next '\n' (or to the end); true when a '\r' was passed on the
  // way.
  bool skip_line() {
    bool cr = false;
    for (;;) {
      if (at_ == size_ && !fill()) return cr;
      const char* from = buf_.data() + at_;
      const std::size_t n = size_ - at_;
      const void* nl = std::memchr(from, '\n', n);
      const std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - from) : n;
      cr = cr || std::memchr(from, '\r', len) != nullptr;
      at_ += nl ? len + 1 : len;
      if (nl) return cr;
    }
  }
  // The offset in the file of the next byte.
  long tell() const { return base_ + static_cast<long>(at_); }

 private:
  bool fill() {
    base_ += static_cast<long>(size_);
    at_ = 0;
    size_ = std::fread(buf_.data(), 1, buf_.size(), f_);
    return size_ > 0;
  }
  std::FILE* f_ = nullptr;
  std::vector<char> buf_ = std::vector<char>(64 * 1024);
  std::size_t at_ = 0, size_ = 0;
  long base_ = 0;  // the offset of buf_[0]
};

// The rest of a marker line after its backslash: the number as atoi reads
// it (leading blanks, a sign, digits, the rest ignored), held within the
// range of an int; the reader is left at the next line.
int read_marker_number(BlockReader& r) {
  int c = r.get();
  while (c != EOF && c != '\n' && std::isspace(c)) c = r.get();
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    c = r.get();
  }
  long long n = 0;
  for (; c != EOF && std::isdigit(c); c = r.get()) n = std::min<long long>(n * 10 + (c - '0'), 1LL << 32);
  if (c != EOF && c != '\n') r.skip_line();
  return static_cast<int>(std::clamp<long long>(negative ? -n : n, INT_MIN, INT_MAX));
}

// The path with the extension of its file name replaced (or appended).
std::string with_extension(const std::string& path, const char* ext) {
  const std::size_t slash = platform::last_path_separator(path);
  const std::size_t dot = path.rfind('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_ext ? path.substr(0, dot) : path) + ext;
}

std::string file_part(const std::string& path) {
  const std::size_t slash = platform::last_path_separator(path);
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
// text after the marker line begins. At most MAX_INDEX_ENTRIES: a help file
// has some tens of topics, and a file of nothing but markers must not fill
// the memory.
std::vector<HelpFile::Entry> scan_markers(std::FILE* f) {
  std::vector<HelpFile::Entry> entries;
  BlockReader r;
  if (!r.start(f, 0)) return entries;
  for (int c = r.get(); c != EOF && entries.size() < HelpFile::MAX_INDEX_ENTRIES; c = r.get()) {
    if (c == '\\') {
      const int topic = read_marker_number(r);
      entries.push_back({topic, r.tell()});
    } else if (c != '\n') {
      r.skip_line();
    }
  }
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

FileRead::Status HelpFile::open(const char* base, const HelpPlaces& places) {
  std::string name = base ? base : "";
  if (name.find('.') == std::string::npos) name += ".HLP";
  const std::string path = find_file(name, places.dirs);
  if (path.empty()) return FileRead::MISSING;
  help_ = std::fopen(path.c_str(), "rb");
  if (!help_ || !platform::file_mtime(path, help_time_)) {
    if (help_) std::fclose(help_);
    help_ = nullptr;
    return FileRead::CANT_OPEN;
  }
  help_path_ = path;

  // The index beside the help file, else one in the cache named after the
  // help file.
  index_places_.push_back(with_extension(path, ".HDX"));
  if (!places.cache_dir.empty()) {
    const std::string where = platform::is_absolute_path(path) ? path : platform::current_dir() + "/" + path;
    cache_dir_ = places.cache_dir;
    cache_index_ = cache_dir_ + "/" + with_extension(file_part(path), "") + "-" +
                   file_tag(where, platform::file_size(path), help_time_) + ".HDX";
    index_places_.push_back(cache_index_);
  }
  return FileRead::OK;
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
  // No more than the longest index of MAX_INDEX_ENTRIES lines: a file of
  // that name can be anything.
  constexpr std::size_t MAX_INDEX_BYTES = HelpFile::MAX_INDEX_ENTRIES * 32;
  std::string text;
  char buf[4096];
  std::size_t n;
  while (text.size() < MAX_INDEX_BYTES && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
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
    if (entries.size() == MAX_INDEX_ENTRIES) break;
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
  BlockReader r;
  if (!help_ || !r.start(help_, offset)) return lines;
  std::string head;
  while (static_cast<int>(lines.size()) < MAX_LINES) {
    int c = r.get();
    if (c == EOF || c == '\\') break;  // the end of the file, or the next topic's marker
    // Of the line only what the lines still to fill can show is kept; the
    // rest is passed over, noting whether a CR comes in it.
    const std::size_t keep = static_cast<std::size_t>(MAX_LINES - static_cast<int>(lines.size())) * LINE_WIDTH;
    head.clear();
    bool cr_beyond = false;
    for (; c != EOF && c != '\n'; c = r.get()) {
      if (head.size() == keep) {
        cr_beyond = c == '\r' || r.skip_line();
        break;
      }
      head.push_back(static_cast<char>(c));
    }
    // The line ends at its last CR (or its LF when it has none).
    if (!cr_beyond) {
      const std::size_t cr = head.rfind('\r');
      if (cr != std::string::npos) head.erase(cr);
    }
    // A long line comes as pieces of at most LINE_WIDTH characters.
    std::size_t at = 0;
    do {
      lines.push_back(head.substr(at, LINE_WIDTH));
      at += LINE_WIDTH;
    } while (at < head.size() && static_cast<int>(lines.size()) < MAX_LINES);
  }
  return lines;
}
