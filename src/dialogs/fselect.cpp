/*
 * Runs a file dialog with a path field, a file list and a name field, of which active_ says which
 * has the keys. select() feeds events to process_event(), which tries the buttons and the scroll
 * bar before key() and mouse(); 0 means go on, 1 accept and -1 cancel. The list shows eight rows
 * from top_, and curr_ is the highlighted screen row, not an index into the listing. A new
 * directory or pattern goes through init(), which rebuilds the listing, so references to its
 * entries do not outlive that call. The chosen name is read from the name field at the end.
 */
#include "dialogs/fselect.h"

#include <algorithm>
#include <cstdio>

#include "files/names.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "ui/toolkit/zwindows.h"
#include "ui/waits.h"

namespace {

// The dialog's places, relative to its top-left corner.
constexpr int ROWS = 15, COLS = 44, FRAME_COLS = 43;
constexpr int PATH_ROW = 1, PATH_COL = 2, PATH_FRAME_ROWS = 3, PATH_FRAME_COLS = 39, PATH_LABEL_COL = 5;
constexpr int PATH_TEXT_ROW = 2, PATH_TEXT_COL = 4, PATH_WIDTH = 35;
constexpr int LIST_ROW = 4, LIST_COL = 2, LIST_FRAME_ROWS = 10, LIST_FRAME_COLS = 17, LIST_LABEL_COL = 5;
constexpr int COUNT_COL = 12, MAX_SHOWN_COUNT = 999;
// A row is written 14 columns wide, but the highlight covers the first 13, so the last blank stays
// in the normal colour.
constexpr int ROW0 = 5, ROW_COL = 4, VISIBLE = 8, ROW_CHARS = 13;
constexpr int CLICK_COL0 = 3, CLICK_COL1 = 16;
constexpr int VSB_COL = 18;
constexpr int NAME_ROW = 4, NAME_COL = 25, NAME_FRAME_ROWS = 3, NAME_FRAME_COLS = 16, NAME_LABEL_COL = 29;
constexpr int NAME_TEXT_ROW = 5, NAME_TEXT_COL = 27, NAME_WIDTH = 12;
constexpr int TIME_ROW = 7, DATE_ROW = 8, STAMP_LABEL_COL = 26, STAMP_COL = 31;
constexpr int BUTTON_ROW = 11, OK_COL = 22, CANCEL_COL = 31;

// SQUARE marks directories and the frame corner that leads to the parent directory; DOT fills rows
// with no entry.
constexpr unsigned char SQUARE = 0xFE, DOT = 0xFA;

// The time of the last release of the left button on a list row, in
// hundredths of a second; it holds from one dialog to the next.
std::int64_t last_click = -1000;

constexpr std::int64_t DOUBLE_CLICK = 25;  // hundredths

bool is_blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// The value lies far enough back that a first release at clock 0 is no double click: 0 + 1000 is
// not below 25.
void reset_file_select() { last_click = -1000; }

// ------------------------------------------------------------------ path

Path::Path(int max_len, int width, int insert, const unsigned char* atr)
    : LineField(width, max_len, insert != 0, KEYS, atr) {}

void Path::set(const std::string& text) { LineField::set(text, static_cast<int>(text.size())); }

// Shortens a long path to its root, three dots and a tail that starts at a slash where there is
// one. start_ is the text offset of the tail and lead_ the number of columns shown before it. With
// width 35 and an absolute path of 50 characters the search starts at 21; a slash at 24 gives
// "/..." and 26 characters, with start_ 24 and lead_ 4.
std::string Path::gen_path() {
  const std::string& t = line_.text;
  const int len = line_.len();
  const int width = this->width();
  // One column stays free for the cursor behind the last character.
  if (len <= width - 1) {
    start_ = lead_ = 0;
    return t;
  }
  const std::size_t first = t.find('/');
  const std::string root = first == std::string::npos ? "" : t.substr(0, first + 1);
  std::size_t from = t.find('/', static_cast<std::size_t>(len - width) + 6);
  if (from == std::string::npos) from = static_cast<std::size_t>(len - width) + 6;
  std::string out = root + "..." + t.substr(from);
  // For 50 characters in width 35 the tail starts at 19: 31 characters and the dots make 34, again
  // one column short of the width.
  if (from < root.size() || static_cast<int>(out.size()) > width) {
    // A root too long to keep: the end alone.
    from = static_cast<std::size_t>(len - (width - 4));
    out = "..." + t.substr(from);
    lead_ = 3;
  } else {
    lead_ = static_cast<int>(root.size()) + 3;
  }
  start_ = static_cast<int>(from);
  return out;
}

LineField::Shown Path::shown() {
  // Must run before start_ and lead_ are read, since it sets both.
  std::string text = gen_path();
  return {std::move(text), start_, lead_};
}

int Path::lowest() {
  // Called for start_ alone, which would otherwise belong to an earlier text.
  gen_path();
  return start_;
}

// A negative cursor leaves the position as it is. The text is redrawn before the cursor is placed,
// because the key may have changed which part of the path shows.
int Path::edit(int row, int col, int cursor, int key) {
  if (cursor >= 0) set_cursor(cursor);
  LineField::key(key);
  disp(row, col, true);
  place_cursor(row, col);
  scr::cursor_on();
  return 4;
}

// ------------------------------------------------------------------- dialog

FileSelect::FileSelect(int row, int col, const unsigned char* atr, const unsigned char* msg_atr, int must_exist,
                       std::string& pattern, int attrib)
    : zScreenArea(row, col, ROWS, COLS, atr, true),
      normal_(atr[1]),
      dim_(atr[3]),
      high_(atr[4]),
      select_(atr[2]),
      msg_atr_(msg_atr),
      pattern_(pattern),
      attrib_(attrib),
      must_exist_(must_exist),
      path_(PATH_TYPE_MAX, PATH_WIDTH, 1, atr),
      name_(NAME_WIDTH, SELECT_NAME_MAX, true, zLineKeys{}, atr) {
  scr::fill(row, col, ROWS, FRAME_COLS, ' ', normal_);
  setattr(normal_);
  box(atr[0], 0, 0, ROWS, FRAME_COLS);
  rowcol(TIME_ROW, STAMP_LABEL_COL);
  puts("Time");
  rowcol(DATE_ROW, STAMP_LABEL_COL);
  puts("Date");
  ok_ = std::make_unique<zButton>(row + BUTTON_ROW, col + OK_COL, "OK", high_);
  cancel_ = std::make_unique<zButton>(row + BUTTON_ROW, col + CANCEL_COL, "Cancel", high_);
  vsb_ = std::make_unique<zScrollbar>(zScrollSpec{row + ROW0, col + VSB_COL, VISIBLE, atr});
  // init() reads active_ and sets the scroll bar, so both must exist before it runs.
  active_ = LIST;
  init();
  change_active(LIST);
}

FileSelect::~FileSelect() {
  vsb_.reset();
  ok_.reset();
  cancel_.reset();
  // The list hides the cursor while it is active, so it is turned on again for whatever follows
  // the dialog.
  scr::cursor_on();
}

void FileSelect::set_name(const std::string& name) { name_.set(name, 0); }

// Starts over from the current directory and pattern_: the name field shows the pattern again, the
// list returns to its top and the first row, if there is one, is highlighted. An unusable listing
// leaves 8 in error_.
void FileSelect::init() {
  path_.set(platform::current_dir());
  dir_ = std::make_unique<Directory>(pattern_, attrib_);
  error_ = dir_->ok() ? 0 : 8;
  top_ = curr_ = 0;
  set_name(pattern_);
  selected_ = DirRecord();
  selected_.name = pattern_;
  path_.disp(top() + PATH_TEXT_ROW, left() + PATH_TEXT_COL, active_ == PATH);
  disp_name();
  disp_files();
  disp_nr_files();
  vsb_->set(0);
  if (count() > 0) modify(0, true);
}

void FileSelect::draw_frames() {
  struct Frame {
    int area, row, col, rows, cols, label_col;
    const char* label;
  };
  const Frame frames[] = {
      {PATH, PATH_ROW, PATH_COL, PATH_FRAME_ROWS, PATH_FRAME_COLS, PATH_LABEL_COL, "<Path>"},
      {LIST, LIST_ROW, LIST_COL, LIST_FRAME_ROWS, LIST_FRAME_COLS, LIST_LABEL_COL, "<Files -   >"},
      {NAME, NAME_ROW, NAME_COL, NAME_FRAME_ROWS, NAME_FRAME_COLS, NAME_LABEL_COL, "<Name>"},
  };
  for (const Frame& f : frames) {
    setattr(f.area == active_ ? high_ : normal_);
    box(1, f.row, f.col, f.rows, f.cols);
    rowcol(f.row, f.label_col);
    puts(f.label);
    if (f.area == LIST) {
      rowcol(LIST_ROW, LIST_COL);
      putch(SQUARE);
      // The label just written has blanks where the number belongs, so the count is put back.
      disp_nr_files();
    }
  }
  vsb_->draw();
}

void FileSelect::disp_nr_files() {
  setattr(active_ == LIST ? high_ : normal_);
  // Overwrites the four columns from the label's dash on: 42 files show as "- 42".
  rowcol(LIST_ROW, COUNT_COL);
  // The label has room for three digits; a longer list says it is longer.
  if (count() <= MAX_SHOWN_COUNT)
    printf("-%3d", count());
  else
    puts(">999");
}

// Both fields are redrawn because their look depends on being active. The cursor comes last, after
// all the drawing.
void FileSelect::change_active(int area) {
  active_ = area;
  draw_frames();
  path_.disp(top() + PATH_TEXT_ROW, left() + PATH_TEXT_COL, active_ == PATH);
  disp_name();
  show_cursor();
}

void FileSelect::show_cursor() {
  if (active_ == LIST) {
    scr::cursor_off();
  } else if (active_ == NAME) {
    name_.place_cursor(top() + NAME_TEXT_ROW, left() + NAME_TEXT_COL);
    scr::cursor_on();
  } else {
    path_.edit(top() + PATH_TEXT_ROW, left() + PATH_TEXT_COL, -1, key::Up);  // places the cursor
  }
}

void FileSelect::disp_name() {
  name_.disp(top() + NAME_TEXT_ROW, left() + NAME_TEXT_COL, active_ == NAME);
  setattr(normal_);
  rowcol(TIME_ROW, STAMP_COL);
  // A pattern or a typed name has no time and date to show. The blanks are as wide as the two
  // columns, so an earlier file's stamp does not stay behind.
  if (has_wildcard(name_.text()) || !selected_.stamped) {
    printf("%8s", "");
    rowcol(DATE_ROW, STAMP_COL);
    printf("%9s", "");
  } else {
    printf("%s", time_text(selected_).c_str());
    rowcol(DATE_ROW, STAMP_COL);
    printf("%s", date_text(selected_).c_str());
  }
}

// row counts from the top of the visible part, 0 to 7. Empty rows are drawn as wide as filled ones
// and so wipe what stood there.
void FileSelect::disp_file(int row) {
  rowcol(ROW0 + row, ROW_COL);
  if (!holds(row)) {
    setattr(dim_);
    putch(' ');
    putch(DOT, 12);
    putch(' ');
    return;
  }
  const DirRecord& r = entry(row);
  std::string name = shown_name(r.name);
  // Only the shown text is cut, to 11 characters and "~"; the entry keeps its full name for
  // opening.
  if (name.size() > 12) name = name.substr(0, 11) + "~";
  setattr(normal_);
  putch(r.is_dir() ? SQUARE : ' ');
  printf("%-12s ", name.c_str());
}

void FileSelect::disp_files() {
  for (int i = 0; i < VISIBLE; ++i) disp_file(i);
}

// Changes colours only, not text. disp_files() writes rows in the normal colour, so the highlight
// has to be set again after it.
void FileSelect::modify(int row, bool on) {
  if (!holds(row)) return;
  rowcol(ROW0 + row, ROW_COL);
  chat(ROW_CHARS, on ? select_ : normal_);
}

// The position is a percentage of the scrollable range: with 28 files and top_ 5 it is 5 * 100 /
// 20 = 25. The test also avoids a division by zero at exactly eight files.
void FileSelect::update_vsb() { vsb_->set(count() > VISIBLE ? top_ * 100 / (count() - VISIBLE) : 0); }

void FileSelect::move_highlight(int row) {
  // The old row must lose its highlight before curr_ changes.
  modify(curr_, false);
  curr_ = row;
  modify(curr_, true);
}

// Copies the highlighted file to the name field and the stamp. A directory changes neither, so the
// pattern or name there stays.
void FileSelect::select_row() {
  if (!holds(curr_) || entry(curr_).is_dir()) return;
  selected_ = entry(curr_);
  set_name(selected_.name);
  disp_name();
}

void FileSelect::scroll_to(int top) {
  // Callers may pass a value out of range: a list shorter than the window clamps to 0. curr_ keeps
  // its screen row, so after scrolling the highlight lies on another entry.
  top_ = std::clamp(top, 0, std::max(count() - VISIBLE, 0));
  disp_files();
  modify(curr_, true);
  update_vsb();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the name may live in the listing init() rebuilds
void FileSelect::change_dir(std::string path) {
  // Kept for the way back when the new directory can be entered but not listed.
  const std::string before = platform::current_dir();
  if (!platform::set_current_dir(path)) {
    chirp();
  } else {
    std::vector<platform::DirEntry> probe;
    if (!platform::list_dir(".", probe)) {
      // Entered but not readable: nothing to pick there.
      platform::set_current_dir(before);
      chirp();
    }
  }
  // Runs after a failure as well, so that a mistyped path is replaced by the directory really in
  // use.
  init();
  change_active(active_);
}

// Decides on the text in the name field: -1 when blank, 1 when it can be taken, 0 when the dialog
// goes on because the file was not found or a pattern rebuilt the list.
int FileSelect::take_name() {
  if (!has_wildcard(name_.text())) {
    if (is_blank(name_.text())) return -1;
    if (must_exist_ && find_file_here(name_.text()).empty()) {
      zNotice box(10, 20, msg_atr_, "Can't find file");
      box.wait();
      show_cursor();
      return 0;
    }
    return 1;
  }
  use_pattern();
  return 0;
}

void FileSelect::use_pattern() {
  // Stored first, because init() takes both the listing and the name field's text from pattern_.
  pattern_ = name_.text();
  init();
  change_active(active_);
}

// A directory is entered and the dialog goes on. A file is put in the name field and passes the
// same checks as a typed name.
int FileSelect::enter_list() {
  if (!holds(curr_)) return 0;
  const DirRecord& r = entry(curr_);
  if (r.is_dir()) {
    change_dir(r.name);
    return 0;
  }
  if (static_cast<int>(r.name.size()) > SELECT_NAME_MAX) {
    chirp();  // more than the program can keep as the file's name
    return 0;
  }
  selected_ = r;
  set_name(r.name);
  disp_name();
  return take_name();
}

int FileSelect::key(int code) {
  switch (code) {
    case key::Esc:
      return -1;
    case key::Enter:
      if (active_ == PATH) {
        change_dir(path_.text());
        return 0;
      }
      return active_ == LIST ? enter_list() : take_name();
    case key::AltP:
      change_active(PATH);
      return 0;
    case key::AltN:
      change_active(NAME);
      return 0;
    case key::AltF:
      change_active(LIST);
      return 0;
    // The highlight moves inside the window first; only at its edge does the list scroll. The row
    // reached is then copied to the name, even when the key came from another field.
    case key::Up:
      if (curr_ > 0)
        move_highlight(curr_ - 1);
      else if (top_ > 0)
        scroll_to(top_ - 1);
      select_row();
      if (active_ != LIST) change_active(LIST);
      return 0;
    case key::Down:
      if (curr_ < VISIBLE - 1 && holds(curr_ + 1))
        move_highlight(curr_ + 1);
      else if (curr_ == VISIBLE - 1 && top_ < count() - VISIBLE)
        scroll_to(top_ + 1);
      select_row();
      if (active_ != LIST) change_active(LIST);
      return 0;
    // Paging leaves the name field alone. scroll_to() limits the jump, so PgUp from top_ 3 asks
    // for -5 and gets 0.
    case key::PgUp:
    case key::PgDn:
      if (count() > VISIBLE) {
        scroll_to(top_ + (code == key::PgUp ? -VISIBLE : VISIBLE));
        if (active_ != LIST) change_active(LIST);
      }
      return 0;
    default:
      break;
  }
  if (active_ == PATH) {
    path_.edit(top() + PATH_TEXT_ROW, left() + PATH_TEXT_COL, -1, code);
  } else if (active_ == NAME) {
    // The name may no longer be that of the listed file, so its time and date are dropped before
    // disp_name() draws.
    selected_.stamped = false;
    name_.key(code);
    disp_name();
    show_cursor();
  }
  return 0;
}

// A press or a drag with the left button held moves the highlight; the release picks the row.
// Positions are taken relative to the dialog's corner.
int FileSelect::mouse(const zEvent& ev, int buttons) {
  const int r = ev.row - top(), c = ev.col - left();
  const bool press = ev.code == platform::M_LEFT_PRESS;
  if (press && r == LIST_ROW && c == LIST_COL) {
    change_dir("..");
    return 0;
  }
  const bool on_row = r >= ROW0 && r < ROW0 + VISIBLE && c >= CLICK_COL0 && c <= CLICK_COL1;
  if (on_row && (press || (ev.code == platform::M_MOVE && (buttons & platform::BTN_LEFT)))) {
    if (active_ != LIST) change_active(LIST);
    if (holds(r - ROW0) && r - ROW0 != curr_) move_highlight(r - ROW0);
    return 0;
  }
  if (on_row && ev.code == platform::M_LEFT_RELEASE) {
    // The release acts on the highlighted row, which need not be the row under the pointer when
    // that one is empty.
    if (!holds(curr_)) return 0;
    const DirRecord& e = entry(curr_);
    // Comes before the double-click test, since accepting the file relies on its name being in the
    // name field.
    if (!e.is_dir()) select_row();
    const std::int64_t now = platform::clock().hundredths();
    // A release at 1000 and the next at 1024 make a double click; at 1025 they are two single
    // ones.
    const bool twice = now - last_click < DOUBLE_CLICK;
    last_click = now;
    if (twice) {
      if (e.is_dir()) {
        change_dir(e.name);
        last_click = platform::clock().hundredths();
        return 0;
      }
      // A file picked twice is taken as listed: no wildcard or existence
      // checks, so a name holding '?' or '*' opens that file.
      if (static_cast<int>(e.name.size()) > SELECT_NAME_MAX) {
        chirp();  // more than the program can keep as the file's name
        return 0;
      }
      return 1;
    }
    return 0;
  }
  if (press && r == PATH_TEXT_ROW && c >= PATH_TEXT_COL && c < PATH_TEXT_COL + PATH_WIDTH) {
    change_active(PATH);
    path_.edit(top() + PATH_TEXT_ROW, left() + PATH_TEXT_COL, path_.offset_at(c - PATH_TEXT_COL), key::Up);
    return 0;
  }
  if (press && r == NAME_TEXT_ROW && c >= NAME_TEXT_COL && c < NAME_TEXT_COL + NAME_WIDTH) {
    // Set before change_active(), which places the visible cursor from it.
    name_.set_cursor(name_.offset_at(c - NAME_TEXT_COL));
    change_active(NAME);
    return 0;
  }
  return 0;
}

int FileSelect::process_event(const zEvent& ev, int buttons) {
  if (ok_->process_event(ev)) {
    // A pattern left in the name (or typed there) is no name to save under:
    // OK lists by it, as Enter does.
    if (has_wildcard(name_.text())) {
      use_pattern();
      return 0;
    }
    return is_blank(name_.text()) ? -1 : 1;
  }
  if (cancel_->process_event(ev)) return -1;
  const int bar = vsb_->process_event(ev);
  if (bar == zScrollbar::STEP_DOWN) {
    if (top_ < count() - VISIBLE) scroll_to(top_ + 1);
    return 0;
  }
  if (bar == zScrollbar::STEP_UP) {
    if (top_ > 0) scroll_to(top_ - 1);
    return 0;
  }
  // These values carry a percentage. With 28 files, 25 becomes top_ 25 * 20 / 100 = 5, the reverse
  // of update_vsb().
  if (bar >= zScrollbar::JUMP && bar <= zScrollbar::JUMP + 100) {
    if (count() > VISIBLE) scroll_to((bar - zScrollbar::JUMP) * (count() - VISIBLE) / 100);
    return 0;
  }
  if (bar == -2) return 0;  // a right press on the bar
  if (ev.kind == platform::EV_KEY) return key(ev.code);
  if (ev.kind == platform::EV_MOUSE) return mouse(ev, buttons);
  return 0;
}

// Returns 1 with a name, or 0 on cancel, a blank name or the end of input. dest may be null;
// otherwise it must have room for CURR_FILE_SIZE bytes, and a longer name is cut to fit. A name
// picked from the list has no path and belongs to the current directory, which change_dir() may
// have changed.
int FileSelect::select(char* dest) {
  zEvent ev{};
  int r = 0;
  while (r == 0) {
    if (!zEQ.get(ev)) return 0;
    r = process_event(ev, zEQ.buttons());
  }
  if (r < 0 || is_blank(name_.text())) return 0;
  if (dest) {
    std::snprintf(dest, CURR_FILE_SIZE, "%s", name_.text().c_str());
  }
  return 1;
}
