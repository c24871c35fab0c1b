// Any 2048 bytes as an image (and any 8 more as the Default Split): unpack
// them, draw every page's lines, the status header values, the channel grid
// on every group with every channel line and the allocation and list
// editors' lines, pack again.
// Packing must not spill, and one more unpack and pack must give the same
// bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "channels/channel1.h"
#include "files/datafile.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "objects/objects.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "state/globals.h"

namespace {

void draw_every_line() {
  for (int i = 0; i <= 9; ++i) hardware.gen_opt(i);
  for (int i = 0; i <= 13; ++i) option.gen_menu(i);
  for (int i = 0; i <= 7; ++i) scan.gen_menu(i);
  for (int i = 0; i <= 11; ++i) front.gen_menu(i);
  for (int i = 0; i <= 10; ++i) misc.gen_menu(i);
  for (int i = 0; i <= 6; ++i) misc.gen_ps_menu(i);
  for (int i = 0; i <= 3; ++i) mkt.gen_menu(i);
  hardware.disp_params();
  misc.disp_params();
  mkt.disp_params();
  channels.init_group();
  for (int g = 0; g < GROUPS; ++g) {
    channels.title();
    channels.draw_page();
    channels.inc_group();
  }
  for (int n = 1; n <= CHANNEL_RECORDS; ++n) (void)channel_line(channels.chan[n - 1], n);
  for (int g = 0; g <= GROUPS + 1; ++g) channels.gen_nr_menu(g);
  for (int n = 0; n <= CHANNEL_RECORDS; ++n) {
    channels.gen_txclk_menu(n);
    channels.gen_rxclk_menu(n);
    channels.gen_kora_menu(n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_program_state();
  channels.init();
  unsigned char image[IMAGE_SIZE] = {};
  std::memcpy(image, data, std::min<std::size_t>(size, IMAGE_SIZE));
  if (size >= IMAGE_SIZE + SPLIT_BYTES) misc.split = split_from_bytes(data + IMAGE_SIZE);
  extract(image);
  draw_every_line();
  format(image);
  unsigned char again[IMAGE_SIZE];
  std::memcpy(again, image, IMAGE_SIZE);
  extract(again);
  draw_every_line();
  format(again);
  if (std::memcmp(image, again, IMAGE_SIZE) != 0) std::abort();
  return 0;
}
