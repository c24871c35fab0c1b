#include "objects/rules.h"

#include "channels/channel1.h"
#include "image/hardware.h"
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
  channels.allocate_all();
  if (mem_size == 1) channels.zero_freqs(hardware.band, 1);
  if (total_chans < misc.home_channel) misc.home_channel = 1;
}

void band_changed(int band) { channels.zero_freqs(band, 0); }


void set_channel_frequency(Channel& c, double mhz, bool receive) {
  if (receive) {
    c.rx_freq = mhz;
    c.rx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.rx_freq));
    c.rx_shift = static_cast<std::int16_t>(hardware.rx_clk_shift(&c.rx_freq));
    c.tx_freq = c.rx_freq + misc.split;
  } else {
    c.tx_freq = mhz;
  }
  c.tx_step2 = static_cast<std::int16_t>(hardware.check_freq(&c.tx_freq));
  if (hardware.band == 0) c.tx_shift = static_cast<std::int16_t>(hardware.tx_clk_shift(&c.tx_freq));
  c.set_fine_data(&c.tx_freq);
}
