/*
 * Builds the screen's main area, message line, menus and optional scroll bars, and passes each
 * event from the queue to the menu system first.
 */
#include "ui/ztui.h"

#include "platform/display.h"
#include "ui/mensys.h"
#include "ui/toolkit/zscroll.h"

zTUI::zTUI(const zScreenSpec& main, const zScreenSpec& msg, const zMenSysSpec& menus, const char* message,
           const zScrollSpec* vscroll, const zScrollSpec* hscroll)
    : message_(message ? message : "") {
  platform::display().clear(0x07);
  main_ = std::make_unique<zScreenArea>(main);
  main_->clear();
  msg_ = std::make_unique<zScreenArea>(msg);
  msg_->clear();
  // The menu system is given the message area's pointer, so msg_ must exist before it and outlive
  // it.
  menus_ = std::make_unique<zMenuSystem>(menus, msg_.get());
  if (vscroll) vscroll_ = std::make_unique<zScrollbar>(*vscroll, true);
  if (hscroll) hscroll_ = std::make_unique<zScrollbar>(*hscroll, false);
  write_message();
}

zTUI::~zTUI() {
  // Members would otherwise be destroyed after this body, and so after the final clear.
  hscroll_.reset();
  vscroll_.reset();
  menus_.reset();
  msg_.reset();
  main_.reset();
  platform::display().clear(0x07);
  platform::display().show_cursor(false);
}

void zTUI::write_message() {
  msg_->normal();
  msg_->rowcol(0, 0);
  msg_->cleareol();
  msg_->puts(message_.c_str());
}

int zTUI::source(zEvent& ev, int& buttons, int rewrite) {
  if (rewrite) write_message();
  // Read before get(), so that the caller sees the button state preceding the event.
  buttons = zEQ.buttons();
  if (!zEQ.get(ev)) return MENU_CLOSED;
  return menus_->process_event(ev, buttons);
}
