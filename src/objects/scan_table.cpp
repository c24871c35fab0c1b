// The scan parameters.
#include "image/scan.h"
#include "objects/field_rows.h"
#include "objects/tables.h"

namespace {

// The member's name becomes the text handed to field_row, beside the address of that same field in
// scan.
#define SCAN_ROW(member, init, bits, row) field_row(Setting{TQ58_UNPAREN row}, #member, &scan.member),
constexpr Setting rows[] = {SCAN_FIELDS(SCAN_ROW, TQ58_OWN_ROW)};
#undef SCAN_ROW

}  // namespace

constexpr SettingTable scan_table{"scan", "", 0, rows};
