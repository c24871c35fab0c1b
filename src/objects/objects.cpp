#include "objects/objects.h"

#include <cstring>

#include "channels/channel1.h"
#include "image/front.h"
#include "image/hardware.h"
#include "image/image.h"
#include "image/marketing.h"
#include "image/misc.h"
#include "image/option.h"
#include "image/scan.h"
#include "signalling/signal.h"

namespace {

struct Codec {
  void (*extract)(const unsigned char*);
  void (*format)(unsigned char*);
  void (*mark_owned)(unsigned char*) = nullptr;
};

// The order is fixed: the option object sets mem_size and subcpu, which the
// channel table and the signalling object read; the hardware object must
// hold the band, IF, spacing and injection side before channel frequencies
// are computed.
constexpr Codec codecs[] = {
    {[](const unsigned char* i) { hardware.extract(i); }, [](unsigned char* i) { hardware.format(i); },
     Hardware::mark_owned},
    {[](const unsigned char* i) { option.extract(i); }, [](unsigned char* i) { option.format(i); },
     OptionParams::mark_owned},
    {[](const unsigned char* i) { channels.extract(i); }, [](unsigned char* i) { channels.format(i); },
     Channels::mark_owned},
    {[](const unsigned char* i) { scan.extract(i); }, [](unsigned char* i) { scan.format(i); }, ScanParams::mark_owned},
    {[](const unsigned char* i) { signal_params.extract(i); }, [](unsigned char* i) { signal_params.format(i); },
     SignalParams::mark_owned},
    {[](const unsigned char* i) { front.extract(i); }, [](unsigned char* i) { front.format(i); },
     FrontParams::mark_owned},
    {[](const unsigned char* i) { misc.extract(i); }, [](unsigned char* i) { misc.format(i); }, MiscParams::mark_owned},
    {[](const unsigned char* i) { mkt.extract(i); }, [](unsigned char* i) { mkt.format(i); },
     MarketingParams::mark_owned},
};

void put_word(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// The bits a save clears: those the objects own and those the image map
// clears though no setting holds them.
struct ClearMask {
  unsigned char bits[IMAGE_SIZE] = {};
  ClearMask() {
    for (const Codec& c : codecs)
      if (c.mark_owned) c.mark_owned(bits);
    for (const ClearedBits& r : unheld_cleared)
      for (int i = r.first; i <= r.last; ++i) bits[i] |= r.bits;
  }
};

const ClearMask& clear_mask() {
  static const ClearMask mask;
  return mask;
}

}  // namespace

bool save_clears(int byte) { return byte >= 0 && byte < IMAGE_SIZE && clear_mask().bits[byte] != 0; }

void extract(unsigned char* image) {
  for (const Codec& c : codecs) c.extract(image);
}

void format(unsigned char* image) {
  const ClearMask& clear = clear_mask();
  for (int i = 0; i < IMAGE_SIZE; ++i) image[i] &= static_cast<unsigned char>(~clear.bits[i]);
  for (const Codec& c : codecs) c.format(image);
  put_word(image + BASE_SUM_AT, base_checksum(image).sum);
  if (mem_size == 1) put_word(image + EXT_SUM_AT, extension_checksum(image).sum);
}
