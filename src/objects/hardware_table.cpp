// The hardware parameters.
#include "image/hardware.h"
#include "objects/field_rows.h"
#include "objects/rules.h"
#include "objects/tables.h"

namespace {

// The spacing pairs each band offers: VHF 0, 1 and 3, UHF 0 and 2.
bool spacing_of_band(int, int s) { return hardware.band == 1 ? (s == 0 || s == 2) : (s == 0 || s == 1 || s == 3); }

#define HARDWARE_ROW(member, init, bits, row) field_row(Setting{TQ58_UNPAREN row}, #member, &hardware.member),
constexpr Setting rows[] = {HARDWARE_FIELDS(HARDWARE_ROW, TQ58_OWN_ROW)};
#undef HARDWARE_ROW

}  // namespace

constexpr SettingTable hardware_table{"hardware", "", 0, rows};
