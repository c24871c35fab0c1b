// The critical-error hook: the newest handler is asked, Retry or Fail, when a
// device operation of the program fails in a way the user can mend (a printer
// out of paper, a device not ready).
#pragma once

class zCEHandler {
 public:
  // handler(drive letter or 0, device word, error code) -> 1 retry, 3 fail.
  using Fn = int (*)(int drive, int device, int code);
  explicit zCEHandler(Fn fn);
  ~zCEHandler();
  void previous();  // reinstate the handler that was current before
  // Ask the current handler; without one the operation fails (3).
  static int raise(int drive, int device, int code);

 private:
  Fn fn_;
  Fn prev_;
  bool active_ = true;
};
