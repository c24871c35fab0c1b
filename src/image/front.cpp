/*
 * Moves the front-panel settings to and from the image through one table, so both directions agree
 * on each field's place and polarity.
 */
#include "image/front.h"

#include "image/bitfield.h"
#include "state/globals.h"

FrontParams front;


namespace {
using F = BitField<FrontParams>;
// Key functions take one nibble each: key_a 3 and key_b 5 make byte 0x52 equal 0x35. Byte 0x4C
// also holds miscellaneous settings.
constexpr F front_map[] = {
    {&FrontParams::set_mode, 0x4C, 3, 1},
    {&FrontParams::ptt_lock, 0x4F, 2, 1},
    {&FrontParams::dial_lock, 0x4F, 1, 1},
    {&FrontParams::key_lock, 0x4F, 0, 1},
    {&FrontParams::monitor_key, 0x51, 7, 1, 0, true},  // the bit is set when Disabled
    {&FrontParams::select_knob, 0x51, 0, 4},
    {&FrontParams::key_a, 0x52, 4, 4},
    {&FrontParams::key_b, 0x52, 0, 4},
    {&FrontParams::key_c, 0x53, 4, 4},
    {&FrontParams::key_d, 0x53, 0, 4},
};
}  // namespace

void FrontParams::extract(const unsigned char* image) { unpack_fields<FrontParams>(*this, image, front_map); }
void FrontParams::format(unsigned char* image) const { pack_fields<FrontParams>(*this, image, front_map); }
