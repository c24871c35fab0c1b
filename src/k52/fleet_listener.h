// One radio's transfer among several at once: its progress on the board,
// and Ctrl+C (or a hang-up) seen soon by every thread.
#pragma once

#include <cstddef>

#include "k52/board.h"
#include "link/engine.h"

namespace k52 {

class FleetListener : public radiolink::Listener {
 public:
  // Port i of the board; `doing` its state while the transfer goes.
  FleetListener(Board& board, std::size_t i, const char* doing) : board_(board), i_(i), doing_(doing) {}

  bool cancelled() override;
  void wait(const platform::SerialPort& port, int ms) override;
  void upload_step(radiolink::UploadStep step, int, unsigned char) override;
  void progress(const radiolink::Progress& p) override;

 private:
  Board& board_;
  std::size_t i_;
  const char* doing_;
};

}  // namespace k52
