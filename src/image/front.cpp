/*
 * Builds one constant bit map from FRONT_FIELDS and uses it to read, write and mark the panel's
 * image bits, so the three agree on every position.
 */
#include "image/front.h"

#include "state/globals.h"

FrontParams front;

namespace {
// TQ58_UNPAREN strips the parentheses, turning (0x4C, 3, 1) into offset, shift and width.
#define FRONT_MAP_ROW(member, init, bits, row) BitField<FrontParams>{&FrontParams::member, TQ58_UNPAREN bits},
constexpr BitField<FrontParams> front_map[] = {FRONT_FIELDS(FRONT_MAP_ROW, TQ58_SKIP)};
#undef FRONT_MAP_ROW
}  // namespace

void FrontParams::extract(const unsigned char* image) { unpack_fields<FrontParams>(*this, image, front_map); }
void FrontParams::format(unsigned char* image) const { pack_fields<FrontParams>(*this, image, front_map); }
void FrontParams::mark_owned(unsigned char* mask) { mark_fields<FrontParams>(mask, front_map); }
