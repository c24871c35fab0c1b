#include "objects/hooks.h"

#include "channels/channel1.h"
#include "image/hardware.h"
#include "image/hooks.h"
#include "image/misc.h"
#include "image/option.h"
#include "signalling/signal.h"

namespace {
// The signalling part of a Sub CPU change: the paging codes of the old form
// mean nothing in the new one.
void subcpu_changed_signalling(int subcpu) { signal_params.reset_page_codes(subcpu); }

// The channel table's part of a Sub CPU change: without the trunk board no
// group keeps the "ZEK" flag.
void channels_subcpu_changed(int subcpu) { channels.subcpu_changed(subcpu); }

}  // namespace

void subcpu_changed(int subcpu) {
  subcpu_changed_signalling(subcpu);
  channels_subcpu_changed(subcpu);
}

// The allocation starts afresh with all channels of the new memory size in
// group 1; a home channel the radio no longer has goes back to channel 1,
// as after an allocation edit.
void memory_changed() {
  channels.init_group();
  if (mem_size == 1) channels.zero_freqs(hardware.band, 1);
  if (total_chans < misc.home_channel) misc.home_channel = 1;
}

void band_changed(int band) { channels.zero_freqs(band, 0); }

int channels_allocated() { return total_chans; }

void install_object_hooks() {
  ImageHooks h;
  h.subcpu_change = subcpu_changed;
  h.memory_change = memory_changed;
  h.band_change = band_changed;
  h.allocated_channels = channels_allocated;
  set_image_hooks(h);
}
