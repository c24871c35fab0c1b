/*
 * Moves the scan settings between a ScanParams and its bits in the image; extract and format walk
 * the same table, so a field is read from the place it is written to.
 */
#include "image/scan.h"

#include "image/bitfield.h"
#include "state/globals.h"

ScanParams scan;


namespace {
using F = BitField<ScanParams>;
constexpr F scan_map[] = {
    {&ScanParams::dw_timer, 0x4A, 0, 4},
    {&ScanParams::talk_back, 0x4A, 4, 1},
    {&ScanParams::revert_channel, 0x4A, 5, 2},
    {&ScanParams::resume_time1, 0x4B, 0, 4},
    {&ScanParams::resume_time2, 0x4B, 4, 4},
    {&ScanParams::user_scan_edit, 0x4D, 4, 1},
};
}  // namespace

void ScanParams::extract(const unsigned char* image) { unpack_fields<ScanParams>(*this, image, scan_map); }
void ScanParams::format(unsigned char* image) const { pack_fields<ScanParams>(*this, image, scan_map); }
