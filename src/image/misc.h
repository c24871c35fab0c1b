// The settings that fit no other group (Default Split, home channel, DCS
// complement, power-on condition, PTT delay, bell, lamp, KORA) and the
// power-saving timers.
#pragma once

#include <cstdint>

#include "image/bitfield.h"
#include "image/values.h"

// power_on keeps its index into this list in the top three bits of byte 0x50, so the order is part
// of the image format: Scan is 4 and packs as 0x80. Values 0 to 4 have a text, each padded to
// seven characters so that the choices are equally wide.
inline constexpr const char* pwr_on[] = {"Backup ", "Home Ch", "PRI Ch ", "DW     ", "Scan   "};
// The index is not the time: penalty_timer 2 means 20 seconds. It sits in bits 3-2 of byte 0x4D,
// so 60 seconds, index 3, packs as 0x0C. The texts carry no unit because the field row supplies it
// as a suffix.
inline constexpr const char* tot_pen[] = {"0 ", "6 ", "20", "60"};
// The starting index of release_timer is 1, which means 2 seconds, so code that needs the duration
// has to look it up here rather than use the index.
inline constexpr const char* tot_rel[] = {"0", "2", "3", "5"};
// Bits 7-6 of byte 0x4C select the entry, so 8 hours, index 3, packs as 0xC0. The unit is part of
// each text here, as the field row has neither a unit nor a suffix.
inline constexpr const char* apo_tab[] = {"off   ", "0.5 Hr", "1 Hr  ", "8 Hrs "};
// From index 1 on, the number after the colon equals the index. The eight entries match the three
// bits of rx_save, so whatever the image holds there has a text; dropping an entry would leave a
// stored value without one.
inline constexpr const char* rxsave_tab[] = {"ABS", "1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7"};
// ptt_delay is bit 5 of byte 0x4C, between apo_time in bits 7-6 and bell in bit 4. Bit 3 of that
// byte belongs to the front settings, so none of these fields can be widened or moved onto it.
inline constexpr const char* ptt_delay_str[] = {"off     ", "300 Msec"};
// A clear top bit of byte 0x4E selects the first entry and a set one the second, so swapping them
// would reverse the meaning of saved images.
inline constexpr const char* lamp_str[] = {"Key On", "5 Secs"};
// The index is bit 5 of byte 0x4E, so choosing 55 seconds adds 0x20 to that byte.
inline constexpr const char* kora_time_str[] = {"25 Secs", "55 Secs"};
// The Transmit Timer index is the time in minutes, but 0 is half a minute.
inline constexpr const char* tx_timer_texts[] = {"0.5", "1", "2", "3", "4", "5", "6", "7"};
// Runs parallel to tx_timer_texts: both are indexed by tx_timer, so an entry added, removed or
// moved in one needs the same change in the other. These texts include the unit and are padded on
// the left to eight characters, which lines the numbers up.
inline constexpr const char* tx_timer_str[] = {"0.5 Mins", "  1 Mins", "  2 Mins", "  3 Mins",
                                               "  4 Mins", "  5 Mins", "  6 Mins", "  7 Mins"};

// The Default Split is kept between these bounds (MHz).
constexpr double SPLIT_MAX = 99.9;

// The power-saving timers.
#define POWER_SAVING_FIELDS(BITS, OWN)                                                                                 \
  BITS(tx_timer, 1, (0x4D, 5, 3),                                                                                      \
       (.label = "Transmit Timer", .list = tx_timer_texts, .page_list = tx_timer_str, .unit = "Mins", .hot = {'T', 0}, \
        .help = 106, .comment = "Maximum transmit time allowed when TOT is select for a channel 0.5 .. 7 mins",        \
        .print = "Tx Timeout Timer:", .print_format = "%-3.3s mins", .print_value = tx_minutes))                       \
  BITS(penalty_timer, 0, (0x4D, 2, 2),                                                                                 \
       (.label = "Penalty Timer", .list = tot_pen, .unit = "Secs", .suffix = " Secs", .hot = {'P', 0}, .help = 107,    \
        .comment = "Transmit inhibit time applied when TOT is violated              0 .. 60 secs",                     \
        .print = "TOT Penalty Timer:", .print_format = "%-3.3s secs"))                                                 \
  BITS(release_timer, 1, (0x4D, 0, 2),                                                                                 \
       (.label = "Release Timer", .list = tot_rel, .unit = "Secs", .suffix = " Secs", .hot = {'R', 0}, .help = 108,    \
        .comment = "Transmit inhibit time applied after releasing PTT button        0 ... 5 secs",                     \
        .print = "PTT Release Timer:", .print_format = "%-3.3s secs"))                                                 \
  /* Printed only when the radio switches itself off. */                                                               \
  BITS(apo_time, 0, (0x4C, 6, 2),                                                                                      \
       (.label = "APO Time mode", .list = apo_tab, .hot = {'A', 0}, .help = 109,                                       \
        .comment = "Automatic Power Off after APO Time expired                      0 ... 8 hrs ",                     \
        .print = "Auto switch off after", .print_format = "%s ", .printed = switches_off))                             \
  BITS(rx_save, 0, (0x4C, 0, 3),                                                                                       \
       (.label = "Receive Save mode", .list = rxsave_tab, .hot = {'E', 2}, .help = 110,                                \
        .comment = "Determine the proportion of receiver on and off time                <RETURN>",                     \
        .print = "Receive Save Mode:"))

// The miscellaneous settings. The Default Split is stored as typed within
// its bounds; the home channel only when it names an allocated channel.
#define MISC_FIELDS(BITS, OWN)                                                                                         \
  /* The image holds the Default Split nowhere: a data file keeps it after the image. */                               \
  OWN(split, (.label = "Default Split", .kind = Kind::DECIMAL, .real = &misc.split, .unit = "MHz", .dlo = -SPLIT_MAX,  \
              .dhi = SPLIT_MAX, .decimals = 1, .hot = {'D', 0}, .help = 123,                                           \
              .comment = "Automatic offset above RX applied to TX frequency          -99.9 .. +99.9MHz",               \
              .page_format = "%-5.1f MHz", .width = 5, .esc_keeps = true))                                             \
  /* The byte holds home_channel - 1. */                                                                               \
  BITS(home_channel, 1, (0x5F, 0, 7, 1),                                                                               \
       (.label = "Home Channel #", .kind = Kind::NUMBER, .lo = 1, .hi_now = allocated, .hot = {'H', 0}, .help = 124,   \
        .comment = "Home Channel Number                                           1 .. 40/102", .page_format = "%-3d", \
        .width = 3, .page_policy = PagePolicy::KEEP))                                                                  \
  BITS(dcs_complement, 0, (0x4A, 7, 1),                                                                                \
       (.label = "DCS Complement", .list = dis_en, .hot = {'C', 0}, .help = 125,                                       \
        .comment = "DCS Complement Enabled/Disabled                                  <RETURN>"))                       \
  BITS(power_on, 0, (0x50, 5, 3),                                                                                      \
       (.label = "Power On Condition", .list = pwr_on, .hot = {'P', 0}, .help = 126,                                   \
        .comment = "Power On Condition                                               <RETURN>",                        \
        .print = "Switch on condition:"))                                                                              \
  BITS(ptt_delay, 0, (0x4C, 5, 1),                                                                                     \
       (.label = "PTT Delay", .list = ptt_delay_str, .hot = {'T', 1}, .help = 127,                                     \
        .comment = "Delay Time after PTT release and before transmitter shut off     <RETURN>"))                       \
  BITS(bell, 0, (0x4C, 4, 1),                                                                                          \
       (.label = "Bell", .list = off_on, .hot = {'B', 0}, .help = 128,                                                 \
        .comment = "Eanble/Dsiable Bell                                              <RETURN>"))                       \
  BITS(lamp_mode, 0, (0x4E, 7, 1),                                                                                     \
       (.label = "Lamp mode", .list = lamp_str, .hot = {'L', 0}, .help = 129,                                          \
        .comment = "Lamp mode                                                        <RETURN>"))                       \
  BITS(kora_beep, 1, (0x4E, 6, 1),                                                                                     \
       (.label = "KORA Beep", .list = off_on, .hot = {'A', 3}, .help = 130,                                            \
        .comment = "KORA Beep                                                        <RETURN>"))                       \
  BITS(kora_tx_time, 0, (0x4E, 5, 1),                                                                                  \
       (.label = "KORA TX Time", .list = kora_time_str, .hot = {'R', 2}, .help = 131,                                  \
        .comment = "KORA transmit time (25 secs or 55 secs)                          <RETURN>"))

// A BITS row in the field lists yields both a member here and its entry in the bit table of
// misc.cpp, so adding such a setting takes one row. An OWN row yields neither, which is why split
// is declared by hand. A new row must use bits that no other object owns and that unheld_cleared
// does not list.
class MiscParams {
 public:
  // Since extract leaves this alone, loading an image keeps the previous split until other code
  // sets it. The value is added to the receive frequency, so -5.0 puts transmit 5 MHz below
  // receive; the field row limits it to 99.9 either way.
  double split = 0.0;  // Default Split, MHz; travels in the data file, not in the image
  // Second arguments of the rows are starting values: tx_timer, release_timer, home_channel and
  // kora_beep begin at 1 and the others at 0. With these, the two timers put 0x21 into byte 0x4D.
  // home_channel is stored one lower, so channel 1 packs as 0 and channel 102 as 101.
  POWER_SAVING_FIELDS(TQ58_DECLARE_MEMBER, TQ58_SKIP)
  MISC_FIELDS(TQ58_DECLARE_MEMBER, TQ58_SKIP)

  void extract(const unsigned char* image);
  // Values are ORed in, so the bits from mark_owned must be cleared beforehand. Otherwise,
  // lowering tx_timer from 2 to 1 would merge 0x40 with 0x20 into 0x60, which reads back as 3
  // minutes.
  void format(unsigned char* image) const;
  // Marks the image bits the object owns.
  static void mark_owned(unsigned char* mask);
};

// The Default Split row points straight at misc.split, so edits through that row reach this object
// and not another MiscParams.
extern MiscParams misc;
