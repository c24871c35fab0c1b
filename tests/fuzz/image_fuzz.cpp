// Any 2048 bytes as an image (and any 8 more as the Default Split): unpack
// them, draw every page's lines, the two-tone table, the status header
// values, the channel grid on every group with every channel line and the
// allocation and list editors' lines, pack again. Packing must not spill, and one more unpack and pack
// must give the same bytes. The signalling object is taken in the form the
// image names, then in the other form (and the two-tone form in both tone
// formats).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "channels/channel1.h"
#include "files/datafile.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "objects/objects.h"
#include "screens/channel_grid.h"
#include "screens/front_page.h"
#include "screens/hardware_page.h"
#include "screens/marketing_page.h"
#include "screens/misc_page.h"
#include "screens/option_page.h"
#include "screens/scan_page.h"
#include "screens/signal_page.h"
#include "shell/reset.h"
#include "signalling/signal.h"
#include "signalling/tone.h"
#include "state/globals.h"
#include "ui/colors.h"
#include "ui/toolkit/zwindows.h"

namespace {

void draw_every_line() {
  for (int i = 0; i <= 9; ++i) hardware_page.gen_opt(i);
  for (int i = 0; i <= 13; ++i) option_page.gen_menu(i);
  for (int i = 0; i <= 7; ++i) scan_page.gen_menu(i);
  for (int i = 0; i <= 11; ++i) front_page.gen_menu(i);
  for (int i = 0; i <= 10; ++i) misc_page.gen_menu(i);
  for (int i = 0; i <= 6; ++i) misc_page.gen_ps_menu(i);
  for (int i = 0; i <= 3; ++i) mkt_page.gen_menu(i);
  for (int i = 0; i <= 5; ++i) signal_page.gen_ani_menu(i);
  for (int i = 0; i <= 6; ++i) signal_page.gen_dtmf_menu(i);
  for (int i = 0; i <= 11; ++i) signal_page.gen_dtmfc_menu(i);
  for (int i = 0; i <= 11; ++i) signal_page.gen_page_menu(i);
  for (int i = 0; i <= 5; ++i) signal_page.gen_2tone_menu(i);
  if (two_tone_form()) {
    zBox box(7, 25, 13, 36, menu2_atr);
    signal_page.table_box = &box;
    signal_page.disp_alls();
    signal_page.table_box = nullptr;
  }
  hardware_page.disp_params();
  misc_page.disp_params();
  mkt_page.disp_params();
  channel_grid.init_group();
  for (int g = 0; g < GROUPS; ++g) {
    channel_grid.title();
    channel_grid.draw_page();
    channel_grid.inc_group();
  }
  for (int n = 1; n <= CHANNEL_RECORDS; ++n) (void)channel_line(channels.chan[n - 1], n);
  for (int g = 0; g <= GROUPS + 1; ++g) channel_grid.gen_nr_menu(g);
  for (int n = 0; n <= CHANNEL_RECORDS; ++n) {
    channel_grid.gen_txclk_menu(n);
    channel_grid.gen_rxclk_menu(n);
    channel_grid.gen_kora_menu(n);
  }
}

// One unpack, draw and pack, then another: the second must give what the
// first packed.
void round_trip(unsigned char* image) {
  extract(image);
  draw_every_line();
  format(image);
  unsigned char again[IMAGE_SIZE];
  std::memcpy(again, image, IMAGE_SIZE);
  extract(again);
  draw_every_line();
  format(again);
  if (std::memcmp(image, again, IMAGE_SIZE) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char input[IMAGE_SIZE] = {};
  std::memcpy(input, data, std::min<std::size_t>(size, IMAGE_SIZE));
  // The image as it is, then as a paging-form and a two-tone image (Sub CPU
  // "No" and "2Tone"), the latter in both tone formats.
  struct Variant {
    int subcpu;
    int tone_format;
  };
  constexpr Variant variants[] = {{-1, TONE_STANDARD}, {0, TONE_STANDARD}, {1, TONE_STANDARD}, {1, TONE_USER_DEFINED}};
  for (const Variant& v : variants) {
    reset_program_state();
    channels.init();
    if (size >= IMAGE_SIZE + SPLIT_BYTES) misc.split = split_from_bytes(data + IMAGE_SIZE);
    signal_params.tone_format = static_cast<std::int16_t>(v.tone_format);
    unsigned char image[IMAGE_SIZE];
    std::memcpy(image, input, IMAGE_SIZE);
    if (v.subcpu == 0) image[0x11] |= 0x01;
    if (v.subcpu == 1) {
      image[0x11] &= static_cast<unsigned char>(~0x01);
      image[0x10] = static_cast<unsigned char>((image[0x10] & 0xF0) | 0x01);
    }
    round_trip(image);
  }
  return 0;
}
