/*
 * Reads the radio back over the port already open and compares the result with a copy of the image
 * sent. A stop by the operator or a failed transfer returns early, so only a successful upload is
 * compared and kept in the history.
 */
#include "k52/check_download.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "image/image.h"
#include "k52/board.h"
#include "k52/compare.h"
#include "k52/fleet_listener.h"
#include "k52/link.h"
#include "k52/phases.h"
#include "k52/session.h"
#include "link/engine.h"
#include "platform/clock.h"

namespace k52 {

int check_download(platform::SerialPort& port, const std::string& path, const unsigned char* sent, int sent_mem_size,
                   const Args& a) {
  std::array<unsigned char, IMAGE_SIZE> image{};
  // Copies IMAGE_SIZE bytes whatever sent_mem_size says, so sent must point to at least that many.
  std::copy(sent, sent + IMAGE_SIZE, image.begin());
  if (!ready(words(Phase::CHECK).step_one, a.no_wait)) return stopped(": the radio was programmed but not checked");
  Board board;
  board.begin({path});
  FleetListener listener(board, 0, words(Phase::CHECK).doing);
  radiolink::Transfer transfer(port, platform::clock(), listener, timing(a.timeout_s));
  const radiolink::UploadResult back = transfer.upload();
  if (!back.ok()) {
    if (back.outcome == radiolink::Outcome::CANCELLED) return stopped(": the radio was programmed but not checked");
    error("the radio was programmed, but reading it back failed: " + failure_text(back, path, false, a.timeout_s));
    return EXIT_FAILED;
  }
  const std::vector<Difference> diffs = radio_differences(image.data(), sent_mem_size, back);
  // Kept before the result is judged, so a read-back that differs goes into the history too.
  keep_in_history(back);
  for (const Difference& d : diffs) std::printf("%s: %s -> %s\n", d.name.c_str(), d.a.c_str(), d.b.c_str());
  // Empties the buffered difference lines before the closing message is written.
  std::fflush(stdout);
  if (!diffs.empty()) {
    error("the check found " + std::to_string(diffs.size()) + " setting" + (diffs.size() == 1 ? "" : "s") +
          " in which the radio differs from what was sent");
    return EXIT_FAILED;
  }
  std::fprintf(stderr, "Checked: the radio holds what was sent\n");
  return EXIT_OK;
}

}  // namespace k52
