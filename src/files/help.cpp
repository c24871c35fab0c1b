#include "files/help.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/atomic_write.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscroll.h"
#include "ui/toolkit/zwindows.h"

namespace {

// The notices of start-up may come before the configuration has filled the
// colour sets: they have plain colours of their own.
const unsigned char start_atr[6] = {0, 0x07, 0x0F, 0x07, 0x0F, 0};

// The box: frame corner, width; the scroll marks on its frame.
constexpr int BOX_ROW = 5, BOX_COL = 10, BOX_COLS = 62;
constexpr int MARK_COL = 60;
constexpr int PAGE_STEP = 9;  // a page down keeps one line of the last in view
constexpr unsigned char FRAME_LINE = 0xC4, MORE_UP = 0x1E, MORE_DOWN = 0x1F;

void tell(const unsigned char* atr, const char* text) {
  zNotice n(10, 25, atr, text);
  n.wait();
}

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

void show_now() {
  if (!platform::has_terminal()) return;
  platform::Display& d = platform::display();
  platform::terminal().flush(d);
  d.clean();
}

// The markers of the help file from its start: the number and where the
// text after the marker line begins.
std::vector<Help::Entry> scan_markers(std::FILE* f) {
  std::vector<Help::Entry> entries;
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
  // A relative XDG_CACHE_HOME is invalid and is ignored.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/')
    p.cache_dir = std::string(xdg) + "/tq58";
  else if (home && home[0])
    p.cache_dir = std::string(home) + "/.cache/tq58";
  return p;
}

Help::Help(const char* base, const unsigned char* atr, const HelpPlaces& places) : atr_(atr) {
  previous_viewer_ = set_help_viewer([this](int topic) { display(topic); });

  std::string name = base ? base : "";
  if (name.find('.') == std::string::npos) name += ".HLP";
  const std::string path = find_file(name, places.dirs);
  if (path.empty()) {
    tell(start_atr, "Sorry, no help file available\nCheck your distrubution disc\n     for 'TQ58.HLP'");
    return;
  }
  std::int64_t help_time = 0;
  help_ = std::fopen(path.c_str(), "rb");
  if (!help_ || !platform::file_mtime(path, help_time)) {
    if (help_) std::fclose(help_);
    help_ = nullptr;
    tell(start_atr, "Problem opening the help file");
    return;
  }
  help_path_ = path;

  // The index beside the help file, else one in the cache named after the
  // help file.
  index_places_.push_back(with_extension(path, ".HDX"));
  if (!places.cache_dir.empty()) {
    const std::string where = path[0] == '/' ? path : platform::current_dir() + "/" + path;
    cache_dir_ = places.cache_dir;
    cache_index_ = cache_dir_ + "/" + with_extension(file_part(path), "") + "-" +
                   file_tag(where, platform::file_size(path), help_time) + ".HDX";
    index_places_.push_back(cache_index_);
  }
  std::string fresh;
  for (const std::string& p : index_places_) {
    std::int64_t t;
    if (platform::file_size(p) >= 0 && platform::file_mtime(p, t) && t >= help_time) {
      fresh = p;
      break;
    }
  }
  if (fresh.empty()) {
    if (make_new_indx() < 0) {
      tell(start_atr, "Cannot build help");
      return;  // help goes on with the index made in memory
    }
    fresh = index_path_;
  }
  if (!load_index(fresh)) {
    tell(start_atr, "Cannot open help files");
    index_ = scan_markers(help_);
  }
}

Help::~Help() {
  set_help_viewer(std::move(previous_viewer_));
  if (help_) std::fclose(help_);
}

bool Help::load_index(const std::string& path) {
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

std::string Help::index_text(const std::vector<Entry>& entries) {
  std::string text;
  char buf[48];
  for (const Entry& e : entries) {
    std::snprintf(buf, sizeof buf, "%d, %ld\n", e.topic, e.offset);
    text += buf;
  }
  return text;
}

std::vector<Help::Entry> Help::parse_index(const std::string& text) {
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

std::vector<Help::Entry> Help::scan(std::FILE* f) { return scan_markers(f); }

int Help::make_new_indx() {
  zNotice note(11, 30, start_atr, "Building Help\nPlease wait");
  show_now();
  index_ = scan_markers(help_);
  const std::string text = index_text(index_);
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  for (const std::string& p : index_places_) {
    if (p == cache_index_ && !platform::make_dirs(cache_dir_)) continue;
    if (platform::write_file_atomic(p, data, text.size()) == 0) {
      index_path_ = p;
      return 1;
    }
  }
  tell(start_atr, "Can't create Help Index");
  return -1;
}

int Help::read(long offset) {
  lines_.clear();
  if (!help_ || offset < 0 || std::fseek(help_, offset, SEEK_SET) != 0) return 0;
  std::string raw;
  while (static_cast<int>(lines_.size()) < MAX_LINES && read_raw_line(help_, raw) && !is_marker(raw)) {
    const std::string line = cut_line_end(raw);
    // A long line shows as pieces of at most LINE_WIDTH characters.
    std::size_t at = 0;
    do {
      lines_.push_back(line.substr(at, LINE_WIDTH));
      at += LINE_WIDTH;
    } while (at < line.size() && static_cast<int>(lines_.size()) < MAX_LINES);
  }
  return static_cast<int>(lines_.size());
}

void Help::page(int first) {
  if (!box_) return;
  box_->normal();
  box_->clear();
  for (int i = 0; i < BOX_LINES && first + i < count_; ++i) {
    box_->rowcol(i, 0);
    box_->printf("%s", lines_[first + i].c_str());
  }
}

void Help::display(int topic) {
  if (!help_) {
    tell(atr_, "Sorry, no help file available");
    return;
  }
  try {
    lines_.reserve(MAX_LINES);
  } catch (const std::bad_alloc&) {
    tell(atr_, "Sorry, not enough memory for help");
    return;
  }
  const auto entry = std::find_if(index_.begin(), index_.end(), [topic](const Entry& e) { return e.topic == topic; });
  if (entry == index_.end()) {
    tell(atr_, "Invalid Help Index");
    return;
  }
  count_ = read(entry->offset);
  if (count_ == 0) {
    tell(atr_, "Sorry, software bug reading HELP");
    return;
  }
  platform::Display& d = platform::display();
  const bool cursor_was_on = d.cursor_visible();
  d.show_cursor(false);
  if (count_ <= BOX_LINES)
    show_short();
  else
    show_long();
  d.show_cursor(cursor_was_on);
  lines_.clear();
  lines_.shrink_to_fit();
  count_ = 0;
}

void Help::show_short() {
  zBox box(BOX_ROW, BOX_COL, count_ + 2, BOX_COLS, atr_);
  box.title("HELP");
  box_ = &box;
  page(0);
  // Only Esc closes it; other keys are taken and dropped.
  zEvent ev{};
  while (zEQ.get(ev, platform::EV_KEY))
    if (ev.code == key::Esc) break;
  box_ = nullptr;
}

void Help::show_long() {
  zBox box(BOX_ROW, BOX_COL, BOX_LINES + 2, BOX_COLS, atr_);
  box.title("HELP");
  box_ = &box;
  zScrollbar bar({BOX_ROW + 1, BOX_COL + BOX_COLS - 1, BOX_LINES, atr_});
  const int last = count_ - BOX_LINES;  // the top that shows the last line
  top_ = 0;
  page(top_);
  platform::Display& d = platform::display();
  auto mark = [&](int row, bool more, unsigned char arrow) {
    const char text[] = "More ";
    for (int i = 0; i < 6; ++i)
      d.put(row, MARK_COL + i, more ? static_cast<unsigned char>(i < 5 ? text[i] : arrow) : FRAME_LINE, atr_[1]);
  };
  for (;;) {
    mark(BOX_ROW, top_ > 0, MORE_UP);
    mark(BOX_ROW + BOX_LINES + 1, top_ < last, MORE_DOWN);
    zEvent ev{};
    if (!zEQ.get(ev)) break;
    const int r = bar.process_event(ev);
    int top = top_;
    if (r == -2) break;
    if (r == -4) {
      if (ev.kind == platform::EV_KEY) {
        if (ev.code == key::Esc) break;
        if (ev.code == key::PgDn) top = std::min(top + PAGE_STEP, last);
        if (ev.code == key::PgUp) top = std::max(top - PAGE_STEP, 0);
        if (ev.code == key::Up) top = std::max(top - 1, 0);
        if (ev.code == key::Down) top = std::min(top + 1, last);
      }
    } else if (r == zScrollbar::STEP_UP) {
      top = std::max(top - 1, 0);
    } else if (r == zScrollbar::STEP_DOWN) {
      top = std::min(top + 1, last);
    } else if (r >= zScrollbar::JUMP && r <= zScrollbar::JUMP + 100) {
      top = std::max((r - zScrollbar::JUMP) * last / 100, 0);
    }
    if (top != top_) {
      top_ = top;
      page(top_);
    }
    bar.set(top_ * 100 / last);
  }
  box_ = nullptr;
}
