// The front panel: set mode, the locks, the monitor key and the functions
// of the select knob and the keys [A] to [D].
#include "image/front.h"
#include "objects/tables.h"

namespace {

// Each row ties a command key and a page label to the address of one field in the global front
// object, so a value set through the table lands directly in what front.format packs. The rows
// name no .changed rule, so nothing else follows an edit here. The knob and the four keys share
// key_str, so a stored value means the same function on all five, and reordering that list alters
// them together. In {'M', 4} the number is the letter's zero-based place in "Set Mode"; "[A] Key"
// has 1 because the bracket takes place 0.
constexpr Setting rows[] = {
    {.key = "set_mode", .label = "Set Mode", .field = &front.set_mode, .list = dis_en, .hot = {'M', 4},
     .comment = "Disable / Enable Set mode                                        <RETURN>"},
    {.key = "ptt_lock", .label = "PTT Lock", .field = &front.ptt_lock, .list = off_on, .hot = {'P', 0},
     .comment = "Disable / Enable PTT Button                                      <RETURN>"},
    {.key = "dial_lock", .label = "Dial Lock", .field = &front.dial_lock, .list = off_on, .hot = {'L', 5},
     .comment = "Disable / Enable Dial function                                   <RETURN>"},
    {.key = "key_lock", .label = "Key Lock", .field = &front.key_lock, .list = off_on, .hot = {'K', 0},
     .comment = "Disable / Enable Key Buttons                                     <RETURN>"},
    {.key = "monitor_key", .label = "[Monitor] Key", .field = &front.monitor_key, .list = dis_en, .hot = {'M', 0},
     .comment = "Disable / Enable Monitor Buttons                                 <RETURN>"},
    {.key = "select_knob", .label = "[Select] Knob", .field = &front.select_knob, .list = key_str, .hot = {'S', 1},
     .comment = "Specifies [Select] Key function                                  <RETURN>"},
    {.key = "key_a", .label = "[A] Key", .field = &front.key_a, .list = key_str, .hot = {'A', 1},
     .comment = "Specifies [A] Key function                                       <RETURN>"},
    {.key = "key_b", .label = "[B] Key", .field = &front.key_b, .list = key_str, .hot = {'B', 1},
     .comment = "Specifies [B] Key function                                       <RETURN>"},
    {.key = "key_c", .label = "[C] Key", .field = &front.key_c, .list = key_str, .hot = {'C', 1},
     .comment = "Specifies [C] Key function                                       <RETURN>"},
    {.key = "key_d", .label = "[D] Key", .field = &front.key_d, .list = key_str, .hot = {'D', 1},
     .comment = "Specifies [D] Key function                                       <RETURN>"},
};

}  // namespace

// The rows above are local to this source, so other code reaches them through this table. A
// constexpr object is itself local unless an earlier declaration makes it extern.
constexpr SettingTable front_table{"front_panel", "", 0, rows};
