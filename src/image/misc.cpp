/*
 * Unpacks, packs and marks the miscellaneous and power-saving settings by handing one table, built
 * from both field lists, to the shared field routines, so all three methods cover the same bits.
 * The Default Split has no entry in it, so none of them touches split.
 */
#include "image/misc.h"

#include "state/globals.h"

MiscParams misc;

namespace {
#define MISC_MAP_ROW(member, init, bits, row) BitField<MiscParams>{&MiscParams::member, TQ58_UNPAREN bits},
constexpr BitField<MiscParams> misc_map[] = {POWER_SAVING_FIELDS(MISC_MAP_ROW, TQ58_SKIP)
                                                 MISC_FIELDS(MISC_MAP_ROW, TQ58_SKIP)};
#undef MISC_MAP_ROW
}  // namespace

void MiscParams::extract(const unsigned char* image) { unpack_fields<MiscParams>(*this, image, misc_map); }
void MiscParams::format(unsigned char* image) const { pack_fields<MiscParams>(*this, image, misc_map); }
void MiscParams::mark_owned(unsigned char* mask) { mark_fields<MiscParams>(mask, misc_map); }
