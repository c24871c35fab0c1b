#include "dialogs/help.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/display.h"
#include "platform/keys.h"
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

// The building notice waits for no key, so the screen is sent to the terminal here, before the
// work starts.
void show_now() {
  if (!platform::has_terminal()) return;
  platform::Display& d = platform::display();
  platform::terminal().flush(d);
  d.clean();
}

}  // namespace

Help::Help(const char* base, const unsigned char* atr, const HelpPlaces& places) : atr_(atr) {
  previous_viewer_ = set_help_viewer([this](int topic) { display(topic); });

  switch (file_.open(base, places)) {
    case FileRead::OK:
      break;
    case FileRead::MISSING:
      tell(start_atr, "Sorry, no help file available\nCheck your distrubution disc\n     for 'TQ58.HLP'");
      return;
    default:
      tell(start_atr, "Problem opening the help file");
      return;
  }
  std::string fresh = file_.fresh_index();
  if (fresh.empty()) {
    if (make_new_indx() < 0) {
      tell(start_atr, "Cannot build help");
      return;  // help goes on with the index made in memory
    }
    fresh = file_.index_path();
  }
  if (!file_.load_index(fresh)) {
    tell(start_atr, "Cannot open help files");
    file_.scan();
  }
}

Help::~Help() { set_help_viewer(std::move(previous_viewer_)); }

int Help::make_new_indx() {
  zNotice note(11, 30, start_atr, "Building Help\nPlease wait");
  show_now();
  if (file_.build_index()) return 1;
  tell(start_atr, "Can't create Help Index");
  return -1;
}

int Help::read(long offset) {
  lines_ = file_.read(offset);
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
  if (!file_.is_open()) {
    tell(atr_, "Sorry, no help file available");
    return;
  }
  try {
    lines_.reserve(MAX_LINES);
  } catch (const std::bad_alloc&) {
    tell(atr_, "Sorry, not enough memory for help");
    return;
  }
  const Entry* entry = file_.find(topic);
  if (!entry) {
    tell(atr_, "Invalid Help Index");
    return;
  }
  count_ = read(entry->offset);
  if (count_ == 0) {
    tell(atr_, "Sorry, software bug reading HELP");
    return;
  }
  platform::Display& d = platform::display();
  // Remembered so that help called from a text field gives the cursor back, and help called from a
  // list leaves it hidden.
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
  // Two rows more than the text, for the frame: a topic of 4 lines gets a box of 6 rows.
  zBox box(BOX_ROW, BOX_COL, count_ + 2, BOX_COLS, atr_);
  box.title("HELP");
  box_ = &box;
  page(0);
  // Only Esc closes it; other keys are taken and dropped.
  zEvent ev{};
  // Input that has ended closes the box as Esc does.
  while (zEQ.get(ev, platform::EV_KEY))
    if (ev.code == key::Esc) break;
  box_ = nullptr;
}

void Help::show_long() {
  zBox box(BOX_ROW, BOX_COL, BOX_LINES + 2, BOX_COLS, atr_);
  box.title("HELP");
  box_ = &box;
  zScrollbar bar({BOX_ROW + 1, BOX_COL + BOX_COLS - 1, BOX_LINES, atr_});
  // At least 1, because this viewer runs only for topics of more than 10 lines; the division by it
  // below relies on that. A topic of 25 lines gives 15.
  const int last = count_ - BOX_LINES;  // the top that shows the last line
  top_ = 0;
  page(top_);
  platform::Display& d = platform::display();
  auto mark = [&](int row, bool more, unsigned char arrow) {
    const char text[] = "More ";
    // Writes six cells either way, "More " with an arrow or plain frame line, so a mark that no
    // longer applies is wiped.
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
        // With 25 lines, pages down go from 0 to 9 and then to 15, where the limit stops them.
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
      // With last = 15, a jump to 50 gives 750 / 100 = 7.
      top = std::max((r - zScrollbar::JUMP) * last / 100, 0);
    }
    if (top != top_) {
      top_ = top;
      page(top_);
    }
    // Gives the bar the position in percent, also after moves by key: top_ = 6 of 15 gives 40.
    bar.set(top_ * 100 / last);
  }
  // The box is destroyed on return, so the pointer must not outlive it.
  box_ = nullptr;
}
