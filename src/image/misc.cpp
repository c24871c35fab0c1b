/*
 * Moves the miscellaneous settings and timers to and from the image through one table. The split
 * has no row, so extracting leaves its current value in place.
 */
#include "image/misc.h"

#include "image/bitfield.h"
#include "state/globals.h"

MiscParams misc;


namespace {
using F = BitField<MiscParams>;
// Several fields share a byte: tx_timer 3, penalty_timer 2 and release_timer 1 make 0x4D equal
// 0x69.
constexpr F misc_map[] = {
    {&MiscParams::home_channel, 0x5F, 0, 7, 1},  // the byte holds home_channel - 1
    {&MiscParams::dcs_complement, 0x4A, 7, 1},
    {&MiscParams::tx_timer, 0x4D, 5, 3},
    {&MiscParams::penalty_timer, 0x4D, 2, 2},
    {&MiscParams::release_timer, 0x4D, 0, 2},
    {&MiscParams::apo_time, 0x4C, 6, 2},
    {&MiscParams::ptt_delay, 0x4C, 5, 1},
    {&MiscParams::bell, 0x4C, 4, 1},
    {&MiscParams::rx_save, 0x4C, 0, 3},
    {&MiscParams::lamp_mode, 0x4E, 7, 1},
    {&MiscParams::kora_beep, 0x4E, 6, 1},
    {&MiscParams::kora_tx_time, 0x4E, 5, 1},
    {&MiscParams::power_on, 0x50, 5, 3},
};
}  // namespace

void MiscParams::extract(const unsigned char* image) { unpack_fields<MiscParams>(*this, image, misc_map); }
void MiscParams::format(unsigned char* image) const { pack_fields<MiscParams>(*this, image, misc_map); }
