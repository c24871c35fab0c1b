// The joins between the parameter pages of the image layer and the objects
// above it, installed into the image layer's hooks.
#pragma once

// Installs the joins below; the program entry calls it once at start, and so
// does every test or tool that runs the pages.
void install_object_hooks();

// Sub CPU change on the option page, with cpu_chg set: reset the ten paging
// code entries of the signalling object to "---" (first byte 0 in the
// two-tone form, subcpu 1) and, unless subcpu is 2, turn every group flag
// "ZEK" into 0. Joins SignalParams and Channels.
void subcpu_changed(int subcpu);

// Leaving the option page with mem_xchg set: Channels::init_group(), then,
// for an extended radio, Channels::zero_freqs(band, 1); a home channel past
// the channels now allocated becomes 1. Joins Channels and MiscParams.
void memory_changed();

// Band change confirmed on the hardware page: Channels::zero_freqs(band, 0)
// puts every channel on the band's default frequency. Joins Channels.
void band_changed(int band);

// total_chans of the channel table.
int channels_allocated();
