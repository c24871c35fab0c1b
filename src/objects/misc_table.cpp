// The power-saving timers and the miscellaneous settings, both of the
// miscellaneous parameters object.
#include "channels/channel1.h"
#include "image/misc.h"
#include "objects/field_rows.h"
#include "objects/tables.h"

namespace {

int allocated() { return total_chans; }
bool switches_off() { return misc.apo_time != 0; }
// The printout gives the minutes the field holds, whatever its list holds.
std::string tx_minutes() { return misc.tx_timer == 0 ? "0.5" : std::to_string(misc.tx_timer); }

#define MISC_ROW(member, init, bits, row) field_row(Setting{TQ58_UNPAREN row}, #member, &misc.member),
constexpr Setting power_saving_rows[] = {POWER_SAVING_FIELDS(MISC_ROW, TQ58_OWN_ROW)};
constexpr Setting misc_rows[] = {MISC_FIELDS(MISC_ROW, TQ58_OWN_ROW)};
#undef MISC_ROW

}  // namespace

// Both tables in this source point into the one misc object, so their values are packed and
// unpacked together by misc.format and misc.extract.
constexpr SettingTable power_saving_table{"power_saving", "", 0, power_saving_rows};
// The split row has no .changed rule: set_channel_frequency reads misc.split when a receive
// frequency is entered, so a new split does not by itself move transmit frequencies already
// stored. The home channel limit is applied on entry; if the allocation later shrinks,
// memory_changed and allocation_done put it right, for example from 60 back to 1 when 40 channels
// remain.
constexpr SettingTable misc_table{"miscellaneous", "", 0, misc_rows};
