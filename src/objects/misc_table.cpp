// The power-saving timers and the miscellaneous settings, both of the
// miscellaneous parameters object.
#include "channels/channel1.h"
#include "image/misc.h"
#include "objects/tables.h"

namespace {

// The Transmit Timer index is the time in minutes, but 0 is half a minute.
constexpr const char* tx_timer_texts[] = {"0.5", "1", "2", "3", "4", "5", "6", "7"};
// Runs parallel to tx_timer_texts: the same index must name the same time in both, so index 3 is
// "3" there and "  3 Mins" here. The leading spaces keep each text eight characters wide.
constexpr const char* tx_timer_str[] = {"0.5 Mins", "  1 Mins", "  2 Mins", "  3 Mins",
                                        "  4 Mins", "  5 Mins", "  6 Mins", "  7 Mins"};

// A function rather than a fixed .hi, because total_chans changes when an image is loaded, the
// memory size changes or the groups are edited; the limit has to be read at the time of the check.
int allocated() { return total_chans; }

// The transmit timer needs its own page texts because they are padded, while the penalty and
// release timers reuse their lists and add " Secs" as a suffix. The hot letters T, P, R and A also
// occur in misc_rows, so joining the two lists would make them clash.
constexpr Setting power_saving_rows[] = {
    {.key = "tx_timer", .label = "Transmit Timer", .field = &misc.tx_timer, .list = tx_timer_texts,
     .page_list = tx_timer_str, .unit = "Mins", .hot = {'T', 0},
     .comment = "Maximum transmit time allowed when TOT is select for a channel 0.5 .. 7 mins"},
    {.key = "penalty_timer", .label = "Penalty Timer", .field = &misc.penalty_timer, .list = tot_pen,
     .unit = "Secs", .suffix = " Secs", .hot = {'P', 0},
     .comment = "Transmit inhibit time applied when TOT is violated              0 .. 60 secs"},
    {.key = "release_timer", .label = "Release Timer", .field = &misc.release_timer, .list = tot_rel,
     .unit = "Secs", .suffix = " Secs", .hot = {'R', 0},
     .comment = "Transmit inhibit time applied after releasing PTT button        0 ... 5 secs"},
    {.key = "apo_time", .label = "APO Time mode", .field = &misc.apo_time, .list = apo_tab, .hot = {'A', 0},
     .comment = "Automatic Power Off after APO Time expired                      0 ... 8 hrs "},
    {.key = "rx_save", .label = "Receive Save mode", .field = &misc.rx_save, .list = rxsave_tab, .hot = {'E', 2},
     .comment = "Determine the proportion of receiver on and off time                <RETURN>"},
};

// The Default Split is stored as typed within its bounds; the home channel
// only when it names an allocated channel.
constexpr Setting misc_rows[] = {
    {.key = "split", .label = "Default Split", .kind = Kind::DECIMAL, .real = &misc.split, .unit = "MHz",
     .dlo = -SPLIT_MAX, .dhi = SPLIT_MAX, .decimals = 1, .hot = {'D', 0},
     .comment = "Automatic offset above RX applied to TX frequency          -99.9 .. +99.9MHz",
     .page_format = "%-5.1f MHz", .width = 5, .esc_keeps = true},
    {.key = "home_channel", .label = "Home Channel #", .kind = Kind::NUMBER, .field = &misc.home_channel, .lo = 1,
     .hi_now = allocated, .hot = {'H', 0},
     .comment = "Home Channel Number                                           1 .. 40/102", .page_format = "%-3d",
     .width = 3, .page_policy = PagePolicy::KEEP},
    {.key = "dcs_complement", .label = "DCS Complement", .field = &misc.dcs_complement, .list = dis_en,
     .hot = {'C', 0}, .comment = "DCS Complement Enabled/Disabled                                  <RETURN>"},
    {.key = "power_on", .label = "Power On Condition", .field = &misc.power_on, .list = pwr_on, .hot = {'P', 0},
     .comment = "Power On Condition                                               <RETURN>"},
    {.key = "ptt_delay", .label = "PTT Delay", .field = &misc.ptt_delay, .list = ptt_delay_str, .hot = {'T', 1},
     .comment = "Delay Time after PTT release and before transmitter shut off     <RETURN>"},
    {.key = "bell", .label = "Bell", .field = &misc.bell, .list = off_on, .hot = {'B', 0},
     .comment = "Eanble/Dsiable Bell                                              <RETURN>"},
    {.key = "lamp_mode", .label = "Lamp mode", .field = &misc.lamp_mode, .list = lamp_str, .hot = {'L', 0},
     .comment = "Lamp mode                                                        <RETURN>"},
    {.key = "kora_beep", .label = "KORA Beep", .field = &misc.kora_beep, .list = off_on, .hot = {'A', 3},
     .comment = "KORA Beep                                                        <RETURN>"},
    {.key = "kora_tx_time", .label = "KORA TX Time", .field = &misc.kora_tx_time, .list = kora_time_str,
     .hot = {'R', 2}, .comment = "KORA transmit time (25 secs or 55 secs)                          <RETURN>"},
};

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
