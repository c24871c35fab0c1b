#include "image/scan.h"

#include "state/globals.h"

ScanParams scan;

namespace {
#define SCAN_MAP_ROW(member, init, bits, row) BitField<ScanParams>{&ScanParams::member, TQ58_UNPAREN bits},
constexpr BitField<ScanParams> scan_map[] = {SCAN_FIELDS(SCAN_MAP_ROW, TQ58_SKIP)};
#undef SCAN_MAP_ROW
}  // namespace

void ScanParams::extract(const unsigned char* image) { unpack_fields<ScanParams>(*this, image, scan_map); }
void ScanParams::format(unsigned char* image) const { pack_fields<ScanParams>(*this, image, scan_map); }
void ScanParams::mark_owned(unsigned char* mask) { mark_fields<ScanParams>(mask, scan_map); }
