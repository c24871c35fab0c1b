/*
 * Merges terminal input, one countdown timer and the once-a-second hooks behind a single queue.
 * Each pass of get first turns due clocks into events or hook calls, then searches the queue, and
 * a blocking call then flushes the display and sleeps until the next clock is due. Button state
 * follows events as they are taken out, not as they arrive.
 */
#include "ui/toolkit/zevent.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/serial.h"
#include "platform/terminal.h"

zEventQueue zEQ;

namespace {
std::int64_t now() { return platform::clock().now_ms(); }
}  // namespace

void zEventQueue::set_timer(int ticks) {
  // A timer event that fell due but was not read yet belongs to the timer
  // being replaced: it must not end whatever waits next.
  pending_.erase(
      std::remove_if(pending_.begin(), pending_.end(), [](const zEvent& e) { return e.kind == platform::EV_TIMER; }),
      pending_.end());
  if (ticks <= 0) {
    timer_due_ms_ = -1;
    return;
  }
  // 18 ticks become 18000 / 18.2, rounded to 989 ms.
  timer_due_ms_ = now() + static_cast<std::int64_t>(std::llround(ticks * 1000.0 / TICKS_PER_SECOND));
}

void zEventQueue::unget(const zEvent& ev) { pending_.push_front(ev); }
void zEventQueue::post(const zEvent& ev) { pending_.push_back(ev); }

int zEventQueue::add_second_hook(std::function<void()> fn) {
  // The first hook starts the schedule at the clock's next whole second: at 12345 ms that is
  // 13000. Later hooks join the schedule already running.
  if (hooks_.empty()) next_second_ms_ = (now() / 1000 + 1) * 1000;
  hooks_.push_back({next_hook_, std::move(fn)});
  return next_hook_++;
}

void zEventQueue::remove_second_hook(int handle) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [handle](const Hook& h) { return h.id == handle; }),
               hooks_.end());
}

void zEventQueue::reset() {
  pending_.clear();
  timer_due_ms_ = -1;
  buttons_ = 0;
  mouse_shown_ = true;
  // next_hook_ keeps counting, so a handle from before the reset cannot match a hook added after
  // it.
  hooks_.clear();
  next_second_ms_ = 0;
}

void zEventQueue::run_clocks() {
  std::int64_t t = now();
  if (timer_due_ms_ >= 0 && t >= timer_due_ms_) {
    // Disarmed as the event is queued, so one set_timer call gives one event.
    timer_due_ms_ = -1;
    zEvent e;
    e.kind = platform::EV_TIMER;
    pending_.push_back(e);
  }
  if (!hooks_.empty() && t >= next_second_ms_) {
    // Reckoned from the present time, so seconds that passed while nobody read the queue are
    // skipped, not made up.
    next_second_ms_ = (t / 1000 + 1) * 1000;
    // A hook may remove itself: walk a copy.
    std::vector<Hook> copy = hooks_;
    for (auto& h : copy) h.fn();
  }
}

int zEventQueue::timeout() const {
  std::int64_t t = now();
  std::int64_t due = -1;
  if (timer_due_ms_ >= 0) due = timer_due_ms_;
  if (!hooks_.empty() && (due < 0 || next_second_ms_ < due)) due = next_second_ms_;
  if (due < 0) return -1;
  // An overdue clock gives 0, since -1 is kept for no clock at all.
  return static_cast<int>(std::clamp<std::int64_t>(due - t, 0, 1 << 30));
}

bool zEventQueue::fill(int timeout_ms) {
  std::vector<zEvent> got;
  bool any = platform::terminal().wait_input(timeout_ms, got);
  for (auto& e : got) pending_.push_back(e);
  return any && !got.empty();
}

bool zEventQueue::wait_line(const platform::SerialPort& line, int timeout_ms) {
  run_clocks();
  platform::Display& d = platform::display();
  platform::terminal().flush(d);
  d.clean();
  int t = timeout();
  // The nearer of the caller's limit and the next clock wins: a clock due in 400 ms and a limit of
  // 1000 give 400, so the call can return before the limit is up. A negative limit leaves just the
  // clock.
  if (t < 0 || (timeout_ms >= 0 && timeout_ms < t)) t = timeout_ms;
  std::vector<zEvent> got;
  platform::Terminal::Ready r = platform::terminal().wait_input_or_fd(t, got, line.fd());
  for (auto& e : got) pending_.push_back(e);
  run_clocks();
  return r.fd;
}

void zEventQueue::track_buttons(const zEvent& ev) {
  if (ev.kind != platform::EV_MOUSE) return;
  switch (ev.code) {
    case platform::M_LEFT_PRESS:
      buttons_ |= platform::BTN_LEFT;
      break;
    case platform::M_LEFT_RELEASE:
      buttons_ &= ~platform::BTN_LEFT;
      break;
    case platform::M_RIGHT_PRESS:
      buttons_ |= platform::BTN_RIGHT;
      break;
    case platform::M_RIGHT_RELEASE:
      buttons_ &= ~platform::BTN_RIGHT;
      break;
    default:
      break;
  }
}

bool zEventQueue::take(zEvent& ev, int kinds) {
  while (!pending_.empty()) {
    zEvent e = pending_.front();
    pending_.pop_front();
    // Comes before the mask test, so a button release the caller did not ask for still clears its
    // bit.
    track_buttons(e);
    if (e.kind & kinds) {
      ev = e;
      return true;
    }
  }
  return false;
}

bool zEventQueue::get(zEvent& ev, int kinds, bool wait) {
  for (;;) {
    run_clocks();
    if (take(ev, kinds)) return true;
    platform::Display& d = platform::display();
    if (!wait) {
      // A poll: look at the terminal without blocking, showing what was
      // drawn since the last wait (progress bars of long operations).
      if (d.dirty()) {
        platform::terminal().flush(d);
        d.clean();
      }
      fill(0);
      run_clocks();
      if (take(ev, kinds)) return true;
      ev = zEvent{};
      return false;
    }
    platform::terminal().flush(d);
    d.clean();
    int t = timeout();
    bool got = fill(t);
    if (!got && t < 0 && !platform::has_terminal()) {
      // Nothing can ever arrive.
      ev = zEvent{};
      return false;
    }
  }
}
