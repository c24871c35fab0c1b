// The option parameters: the features and accessories the radio has. Two of
// them reshape the rest of the program: Extend EEPROM (the memory size) and
// Sub CPU (paging or two-tone signalling).
#include "image/option.h"
#include "objects/field_rows.h"
#include "objects/rules.h"
#include "objects/tables.h"

namespace {

bool has_encryption_device() { return option.encryption_device == 0; }

// Without an encryption device the function stays off.
bool encryption_allowed(int, int on) { return on == 0 || has_encryption_device(); }
const char* encryption_note(int) { return has_encryption_device() ? nullptr : "the radio has no encryption device"; }

#define OPTION_ROW(member, init, bits, row) field_row(Setting{TQ58_UNPAREN row}, #member, &option.member),
constexpr Setting rows[] = {OPTION_FIELDS(OPTION_ROW, TQ58_OWN_ROW)};
#undef OPTION_ROW

}  // namespace

constexpr SettingTable option_table{"option", "", 0, rows};
