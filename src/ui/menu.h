// Framed vertical menus: the pull-downs of the menu bar and the item lists
// of every parameter page and small dialog.
#pragma once

#include <cstdint>

#include "ui/toolkit/zbitvec.h"
#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"

// The data of one menu. Item texts may point to buffers the owner rewrites
// (a page's item lines); call refresh() after changing them.
struct zMenuData {
  std::int16_t count;
  const char* const* texts;
  const char* const* comments;  // one per item, or null
  // One word per item, or null: low byte the hot character (0 = none), high
  // byte the position of the character shown in the hot-key colour.
  const std::uint16_t* hot;
};

// Hot-key word: character c shown at position pos.
constexpr std::uint16_t hotkey(char c, int pos) {
  return static_cast<std::uint16_t>((pos << 8) | static_cast<unsigned char>(c));
}

// Result codes of every menu, page and list loop.
enum {
  MENU_USED = 0,
  MENU_CLOSED = -2,
  MENU_TIMER = -3,
  MENU_NOT_USED = -4,
  MENU_HELP = 0x80,  // item | MENU_HELP: F1 on the item
  MENU_SPACE = 20,   // item + MENU_SPACE: Space on the item
};

// Routes one event as every menu does: timer and Ctrl-Break give -3, keys
// and mouse events go to their handlers, anything else is not used (-4).
template <class OnKey, class OnMouse>
int route_menu_event(const zEvent& ev, OnKey&& on_key, OnMouse&& on_mouse) {
  switch (ev.kind) {
    case platform::EV_TIMER:
    case platform::EV_BREAK:
      return MENU_TIMER;
    case platform::EV_KEY:
      return on_key(ev.code);
    case platform::EV_MOUSE:
      return on_mouse(ev);
    default:
      return MENU_NOT_USED;
  }
}

// One menu line at frame row `row`: a space, the text, spaces up to the
// inner width (columns 1 to inner_width), all in attr.
void menu_line(zScreenArea& area, int row, const char* text, int inner_width, unsigned char attr);

class zMenu : public zScreenArea {
 public:
  // Frame at (row, col): height items + 2, width longest text + 4.
  // comment: area whose row 0 shows the current item's comment, or null.
  // buffer: a caller buffer that receives the cells under the menu, or null.
  zMenu(int row, int col, const unsigned char* atr, const zBitVec16& allowed, const zMenuData& data,
        zScreenArea* comment = nullptr, zCellBlock* buffer = nullptr, bool shadow = true);
  ~zMenu() override;

  // Cursor to item start (if not 0 and allowed), then events until an item
  // is chosen (>0), the menu is closed (-2) or a timer / Ctrl-Break (-3).
  int select(int start = 0);
  // One event: item, item + 20 (Space), item | 0x80 (F1), 0, -2, -3 or -4.
  int process_event(const zEvent& ev, int buttons);
  void title(const char* text);
  void refresh();
  void modify(int item, bool highlighted);
  int spot(int item);  // cursor to item if allowed; returns the current item
  int hot(int ch);     // item whose hot letter is ch (upper case), or 0
  static int widest(const zMenuData& data);
  void save_box(zCellBlock& buffer);
  void recover_box(const zCellBlock& buffer);

  int current() const { return current_; }
  int allowed_count() const { return allowed_count_; }
  const zMenuData& data() const { return data_; }
  void set_allowed(const zBitVec16& a) { allowed_ = a; }
  bool allowed(int item) const { return allowed_.test(item); }

 private:
  void draw_item(int item, bool highlighted);
  void draw_frame();
  void show_comment();
  bool valid(int item) const;
  void move_to(int item);  // cursor bar to an allowed item
  int step(int dir);       // next allowed item up (-1) or down (1), wrapping
  int key_event(int code);
  int mouse_event(const zEvent& ev, int buttons);
  zBitVec16 allowed_;
  zMenuData data_;
  zScreenArea* comment_;
  zCellBlock* buffer_;
  int current_ = 1;
  int allowed_count_ = 0;
  int inner_width_ = 0;
};
