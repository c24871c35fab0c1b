/*
 * Keeps a stack of handler objects that construction pushes onto and previous() or destruction
 * takes off; raise() asks the newest one.
 */
#include "ui/toolkit/zceh.h"

#include <algorithm>
#include <vector>

namespace {
// Installed handlers, the newest last.
std::vector<zCEHandler*>& handlers() {
  static std::vector<zCEHandler*> stack;
  return stack;
}
}  // namespace

zCEHandler::zCEHandler(Fn fn) : fn_(fn), prev_(handlers().empty() ? nullptr : handlers().back()->fn_) {
  handlers().push_back(this);
}

zCEHandler::~zCEHandler() { previous(); }

void zCEHandler::previous() {
  if (!active_) return;
  active_ = false;
  auto& s = handlers();
  // Removal is by identity, so handlers may leave in any order, not just newest first.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

int zCEHandler::raise(int drive, int device, int code) {
  auto& s = handlers();
  if (s.empty() || !s.back()->fn_) return 3;
  return s.back()->fn_(drive, device, code);
}
