// The front panel.
#include "image/front.h"
#include "objects/field_rows.h"
#include "objects/tables.h"

namespace {

// The one member name gives both key and address, so renaming a member of front changes its key
// too.
#define FRONT_ROW(member, init, bits, row) field_row(Setting{TQ58_UNPAREN row}, #member, &front.member),
constexpr Setting rows[] = {FRONT_FIELDS(FRONT_ROW, TQ58_OWN_ROW)};
#undef FRONT_ROW

}  // namespace

constexpr SettingTable front_table{"front_panel", "", 0, rows};
