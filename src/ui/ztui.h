// The text-UI frame: main area, message line and menu system.
#pragma once

#include <memory>
#include <string>

#include "ui/toolkit/zevent.h"
#include "ui/toolkit/zscreen.h"

struct zMenSysSpec;
class zMenuSystem;
class zScrollbar;
struct zScrollSpec;

class zTUI {
 public:
  // Clears the screen, draws the menu bar on row 0 and the message line.
  zTUI(const zScreenSpec& main, const zScreenSpec& msg, const zMenSysSpec& menus, const char* message,
       const zScrollSpec* vscroll = nullptr, const zScrollSpec* hscroll = nullptr);
  // Clears the whole screen to attribute 7.
  ~zTUI();
  zTUI(const zTUI&) = delete;
  zTUI& operator=(const zTUI&) = delete;

  // Rewrites the message line when rewrite is set, waits for one event and
  // offers it to the menu system: a command code, -2/-3 (consumed) or -4
  // (the caller's: ev holds it, buttons the button state before it).
  int source(zEvent& ev, int& buttons, int rewrite);

  zScreenArea& main_area() { return *main_; }
  zScrollbar* vscroll() { return vscroll_.get(); }
  zScrollbar* hscroll() { return hscroll_.get(); }
  zScreenArea& msg_area() { return *msg_; }
  zMenuSystem& menus() { return *menus_; }
  void write_message();

 private:
  std::unique_ptr<zScreenArea> main_;
  std::unique_ptr<zScreenArea> msg_;
  std::unique_ptr<zMenuSystem> menus_;
  std::unique_ptr<zScrollbar> vscroll_, hscroll_;
  std::string message_;
};
