#include "ui/toolkit/zscroll.h"

#include <algorithm>

#include "platform/display.h"

namespace {
// Code page 437: arrows up, down, left, right; the track and the thumb.
constexpr unsigned char kUp = 0x18, kDown = 0x19, kLeft = 0x1B, kRight = 0x1A;
constexpr unsigned char kTrack = 0xB0, kThumb = 0xDB;
}  // namespace

zScrollbar::zScrollbar(const zScrollSpec& spec, bool vertical) : spec_(spec), vertical_(vertical) { draw(); }

void zScrollbar::set(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  draw();
}

int zScrollbar::track() const { return spec_.length - 2; }

int zScrollbar::thumb_cell() const {
  int n = track();
  if (n <= 0) return -1;
  return std::min(percent_ * n / 100, n - 1);
}

void zScrollbar::put(int i, unsigned char ch) {
  unsigned char a = spec_.atr ? spec_.atr[1] : 0x07;
  if (vertical_)
    platform::display().put(spec_.row + i, spec_.col, ch, a);
  else
    platform::display().put(spec_.row, spec_.col + i, ch, a);
}

void zScrollbar::draw() {
  if (spec_.length <= 0) return;
  put(0, vertical_ ? kUp : kLeft);
  if (spec_.length == 1) return;
  put(spec_.length - 1, vertical_ ? kDown : kRight);
  int thumb = thumb_cell();
  for (int k = 0; k < track(); ++k) put(k + 1, k == thumb ? kThumb : kTrack);
}

int zScrollbar::process_event(const zEvent& ev) {
  if (ev.kind != platform::EV_MOUSE) return -4;
  if (ev.code == platform::M_RIGHT_PRESS) return -2;
  int along = vertical_ ? ev.row - spec_.row : ev.col - spec_.col;
  int across = vertical_ ? ev.col - spec_.col : ev.row - spec_.row;
  if (across != 0 || along < 0 || along >= spec_.length) return -4;
  bool press = ev.code == platform::M_LEFT_PRESS;
  bool drag = ev.code == platform::M_MOVE && (zEQ.buttons() & platform::BTN_LEFT);
  if (!press && !drag) return -4;
  if (along == 0) return press ? STEP_UP : -4;
  if (along == spec_.length - 1) return press ? STEP_DOWN : -4;
  // The track: the last cell is the end of the list, the others split
  // 0..100 evenly (rounded up, so that the thumb is drawn where clicked).
  int n = track(), k = along - 1;
  int p = k == n - 1 ? 100 : (k * 100 + n - 1) / n;
  return JUMP + p;
}
