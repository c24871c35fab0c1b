// The option parameters: the features and accessories the radio has. Two of
// them reshape the rest of the program: Extend EEPROM (the memory size) and
// Sub CPU (paging or two-tone signalling). The dealer has the first seven,
// and the encryption function too when the radio has the device.
//
// Five hot letters are kept in lower case (n, o, n, x, u); the menu compares
// them as upper case, so they work like the others. Scan List and Encryption
// Device share N: the first match wins, so N always chooses Scan List.
#include "image/option.h"
#include "objects/rules.h"
#include "objects/tables.h"

namespace {

constexpr Who M = Who::MANUFACTURER;

bool has_encryption_device() { return option.encryption_device == 0; }

// Without an encryption device the function stays off.
bool encryption_allowed(int, int on) { return on == 0 || has_encryption_device(); }
const char* encryption_note(int) { return has_encryption_device() ? nullptr : "the radio has no encryption device"; }

// The device comes before the function on the command line: the function
// needs it.
constexpr Setting rows[] = {
    {.key = "tag", .label = "Tag", .field = &option.tag, .list = off_on, .hot = {'T', 0},
     .comment = "Disable / Enable Tag                                             <RETURN>"},
    {.key = "lighting", .label = "Lighting", .field = &option.lighting, .list = off_on, .hot = {'L', 0},
     .comment = "Disable / Enable Lighting                                        <RETURN>"},
    {.key = "beep", .label = "Beep", .field = &option.beep, .list = off_on, .hot = {'B', 0},
     .comment = "Disable / Enable Beep                                            <RETURN>"},
    {.key = "scan_list", .label = "Scan List", .field = &option.scan_list, .list = scan_list_str, .hot = {'n', 3},
     .comment = "User Scan list or Dealer Scan list Select                        <RETURN>"},
    {.key = "kora", .label = "KORA", .field = &option.kora, .list = off_on, .hot = {'A', 3},
     .comment = "Disable / Enable KORA                                            <RETURN>"},
    {.key = "lock", .label = "Lock", .field = &option.lock, .list = off_on, .hot = {'o', 1},
     .comment = "Disable / Enable Lock                                            <RETURN>"},
    {.key = "sq_threshold", .label = "SQ Threshold", .kind = Kind::NUMBER, .field = &option.sq_threshold,
     .hi = SQ_THRESHOLD_MAX, .hot = {'S', 0},
     .comment = "Adjust Squelch threshold level                                   <RETURN>", .page_format = "%2d",
     .width = 2},
    {.key = "encryption_device", .label = "Encryption Device", .who = M, .field = &option.encryption_device,
     .list = yesno_str, .hot = {'n', 1},
     .comment = "Determine Encryption device installed                            <RETURN>"},
    {.key = "encryption_func", .label = "Encryption Func", .field = &option.encryption_func, .list = off_on,
     .allowed = encryption_allowed, .note = encryption_note, .dealer_may = has_encryption_device, .hot = {'E', 0},
     .comment = "Disable / Enable Encryption function                             <RETURN>"},
    {.key = "ctcss_device", .label = "CTCSS Device", .who = M, .field = &option.ctcss_device, .list = yesno_str,
     .hot = {'C', 0}, .comment = "Determine CTCSS board installed                                  <RETURN>"},
    {.key = "extend_eeprom", .label = "Extend EEPROM", .who = M, .field = &option.extend_eeprom, .list = yesno_str,
     .changed = extend_eeprom_rule, .hot = {'x', 1},
     .comment = "Specifies Extend EEPROM is available or not                      <RETURN>"},
    {.key = "subcpu", .label = "Sub CPU", .who = M, .field = &option.subcpu, .list = cpu_str,
     .changed = subcpu_rule, .hot = {'u', 1},
     .comment = "Determine Sub CPU is connected or not                            <RETURN>"},
};

}  // namespace

constexpr SettingTable option_table{"option", "", 0, rows};
