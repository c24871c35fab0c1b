#include "k52/fleet_listener.h"

#include <algorithm>

#include "platform/console.h"

namespace k52 {

bool FleetListener::cancelled() { return platform::interrupted(); }

// Short waits, so that a Ctrl+C another thread took is seen soon.
void FleetListener::wait(const platform::SerialPort& port, int ms) {
  constexpr int LOOK_MS = 200;
  platform::wait_readable(port, std::min(ms, LOOK_MS));
}

void FleetListener::upload_step(radiolink::UploadStep step, int, unsigned char) {
  if (step == radiolink::UploadStep::LISTENING)
    board_.show(i_, "press its PTT");
  else
    board_.show(i_, doing_, 0);
}

void FleetListener::progress(const radiolink::Progress& p) {
  if (p.percent >= 0) board_.show(i_, doing_, p.percent);
}

}  // namespace k52
