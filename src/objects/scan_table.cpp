// The scan parameters: every one chosen from its list.
#include "image/scan.h"
#include "objects/tables.h"

namespace {

// No row names a kind, so each is a Kind::LIST and its field holds an index into the list, not a
// time. The unit comes without a blank because with_unit adds one, while the suffix carries its
// own because page_text appends it as it stands. The number in hot counts from 0 in the label: T
// at 12 is the T of Time in "Scan Resume Time 2".
constexpr Setting rows[] = {
    {.key = "dw_timer", .label = "Dual Watch Timer", .field = &scan.dw_timer, .list = dw_tab, .unit = "msecs",
     .suffix = " msecs", .hot = {'D', 0},
     .comment = "Time interval to check carrier at PRI channel                0.5 ... 3 Secs"},
    {.key = "resume_time1", .label = "Scan Resume Time 1", .field = &scan.resume_time1, .list = scan1_tab,
     .unit = "Secs", .suffix = " Secs", .hot = {'S', 0},
     .comment = "Time spent checking for carrier per channel before resume scan .25..14 Secs"},
    {.key = "resume_time2", .label = "Scan Resume Time 2", .field = &scan.resume_time2, .list = scan2_tab,
     .unit = "Secs", .suffix = " Secs", .hot = {'T', 12},
     .comment = "Time spent checking for carrier per channel before resume scan   2..60 Secs"},
    {.key = "talk_back", .label = "Talk Back", .field = &scan.talk_back, .list = dis_en, .hot = {'B', 5},
     .comment = "Radio will transpond after calling radio stops transmitting        <RETURN>"},
    {.key = "revert_channel", .label = "Revert Channel", .field = &scan.revert_channel, .list = revert_ch,
     .hot = {'C', 7}, .comment = "Channel to revert to when PTT is pressed during scanning           <RETURN>"},
    {.key = "user_scan_edit", .label = "User Scan Edit", .field = &scan.user_scan_edit, .list = dis_en,
     .hot = {'U', 0}, .comment = "Allow user to select scan channel by using radio button            <RETURN>"},
};

}  // namespace

// Zero records make this a plain section, so all_settings lists each row once, on record 0.
constexpr SettingTable scan_table{"scan", "", 0, rows};
