// The menu bar on screen row 0 and its pull-downs.
#pragma once

#include <algorithm>
#include <memory>

#include "ui/menu.h"

// The most labels the bar holds.
constexpr int MENU_BAR_MAX = 6;

// A command: menu number (from 1) x 256 + item number (from 1); F1 on the
// item asks for its help with MENU_HELP added.
constexpr int cmd(int menu, int item) { return menu << 8 | item; }
constexpr int help_cmd(int menu, int item) { return cmd(menu, item) | MENU_HELP; }

struct zMenSysSpec {
  const zMenuData* bar;
  const unsigned char* atr;
  const zBitVec16* allowed;       // one set per pull-down
  const zMenuData* const* menus;  // one per label of the bar
  const int* initkeys;            // per pull-down, the key that opens it directly
};

class zMenuSystem : public zScreenArea {
 public:
  zMenuSystem(const zMenSysSpec& spec, zScreenArea* comment);
  ~zMenuSystem() override;

  // (menu number x 256) + item; | 0x80 for F1; -2 closed; -3 timer or
  // Ctrl-Break; -4 not for the menu system (ev and buttons then hold the
  // event handed back). Never 0.
  int process_event(zEvent& ev, int& buttons);
  void repaint();
  void modify(int index, bool highlighted);
  void set_allowed(int menu, const zBitVec16& set);
  int active_menu() const { return active_; }
  bool open() const { return pulldown_ != nullptr; }
  int label_col(int index) const { return label_col_[index]; }
  int label_width(int index) const { return label_width_[index]; }

 private:
  const char* label(int i) const;
  int bar_event(const zEvent& ev, int buttons);
  void open_label(int index);
  void close_pulldown();
  zMenSysSpec spec_;
  zBitVec16 allowed_[MENU_BAR_MAX];
  zScreenArea* comment_;
  int label_col_[MENU_BAR_MAX] = {};
  int label_width_[MENU_BAR_MAX] = {};
  int labels_ = 0;
  int active_ = 0;
  std::unique_ptr<zMenu> pulldown_;
};
