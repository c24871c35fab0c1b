// Points where the parameter pages reach into the channel table and the
// signalling object. Those subsystems are not built yet; each hook does
// nothing (or answers from what the image layer knows) until they are, and
// then calls them.
#pragma once

// Sub CPU change on the option page, with cpu_chg set: reset the ten paging
// code entries of the signalling object to "---" (first byte 0 in the
// two-tone form, subcpu 1) and, unless subcpu is 2, turn every group flag
// "ZEK" into 0. Joins SignalParams and Channels.
void on_subcpu_change(int subcpu);

// Leaving the option page with mem_xchg set: Channels::init_group(), then,
// for an extended radio, Channels::zero_freqs(band, 1). Joins Channels.
void on_memory_change();

// Band change confirmed on the hardware page: Channels::zero_freqs(band, 0)
// puts every channel on the band's default frequency. Joins Channels.
void on_band_change(int band);

// The number of channels allocated to groups (total_chans of the channel
// table). Until the table exists: every channel of the memory size.
int allocated_channels();
