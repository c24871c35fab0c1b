// A framed list that shows V rows of a longer list and scrolls through it,
// with a scroll bar in its right frame edge.
#pragma once

#include <memory>

#include "ui/menu.h"
#include "ui/toolkit/zscroll.h"

class BigMenu : public zScreenArea {
 public:
  // comments: one entry per visible row, or null (then no comment area).
  // total: number of items, or 0 for the menu data's count.
  BigMenu(int row, int col, int visible, const unsigned char* atr, const zBitVecX& allowed, const zMenuData& data,
          zScreenArea* comment = nullptr, zCellBlock* buffer = nullptr, int total = 0);
  ~BigMenu() override;

  // Bring item start into view under the cursor and read events until an
  // item is chosen (item, or item | 0x80 for F1), -2 (closed) or -3.
  int select(int start);
  int process_event(const zEvent& ev, int buttons);
  void refresh(int item);
  void title(const char* text);
  void disp_options();

  int top() const { return top_; }          // items above the window (T)
  int cursor_row() const { return crow_; }  // 1..V (R)
  int current() const { return top_ + crow_; }
  void set_allowed(const zBitVecX& a) { allowed_ = a; }

 private:
  void draw_row(int r);
  void draw_bar(bool on);
  void set_scroll();
  void show_comment(int index);
  void scroll_to(int top);
  void redraw_with_bar();
  void settle(int first);  // the bar onto a row that can be chosen
  int max_top() const;
  bool exists(int item) const;   // 1..N
  bool allowed_at(int r) const;  // the item on window row r may be chosen
  int key_event(int code);
  int mouse_event(const zEvent& ev, int buttons);
  zBitVecX allowed_;
  zMenuData data_;
  zScreenArea* comment_;
  zCellBlock* buffer_;
  int visible_, total_;
  int top_ = 0, crow_ = 1;  // T and R
  int inner_width_ = 0;
  std::unique_ptr<zScrollbar> bar_;
};
