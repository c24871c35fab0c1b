// The rules between the objects: a change to one object that others must
// follow. The pages, the channel grid, the link and k52 all call these.
#pragma once

// Sub CPU changed, with cpu_chg set: reset the ten paging code entries of
// the signalling object to "---" (first byte 0 in the two-tone form, subcpu
// 1) and, unless subcpu is 2, turn every group flag "ZEK" into 0.
void subcpu_changed(int subcpu);

// The memory size changed: every channel of the new size in group 1
// (Channels::allocate_all), then, for an extended radio,
// Channels::zero_freqs(band, 1); a home channel past the channels now
// allocated becomes 1.
void memory_changed();

// A band change: Channels::zero_freqs(band, 0) puts every channel on the
// band's default frequency.
void band_changed(int band);

class Channel;
// Stores a channel's receive or transmit frequency as the channel grid
// takes a typed one: put in the band and on the nearer step grid
// (check_freq), the clock shift flags set; on the receive column the
// transmit frequency follows at the Default Split; the fine-tuning data
// follow the transmit frequency.
void set_channel_frequency(Channel& c, double mhz, bool receive);
