// Scanning: dual watch, the two resume times, talk back, revert channel and
// the user's scan edit.
#pragma once

#include <cstdint>

#include "image/bitfield.h"
#include "image/values.h"

inline constexpr const char* dw_tab[] = {"500",  "750",  "1000", "1250", "1500", "1750",
                                         "2000", "2250", "2500", "2750", "3000"};
inline constexpr const char* scan1_tab[] = {"0.25", "0.5", "1", "2",  "3",  "4",  "5",  "6",
                                            "7",    "8",   "9", "10", "11", "12", "13", "14"};
inline constexpr const char* scan2_tab[] = {"2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                            "10", "15", "20", "25", "30", "40", "50", "60"};
inline constexpr const char* revert_ch[] = {"Scan Release     ", "Home Channel     ", "PRI Channel      ",
                                            "Last Busy Channel"};

// The scan parameters: every one chosen from its list.
#define SCAN_FIELDS(BITS, OWN)                                                                                 \
  BITS(dw_timer, 4, (0x4A, 0, 4),                                                                              \
       (.label = "Dual Watch Timer", .list = dw_tab, .unit = "msecs", .suffix = " msecs", .hot = {'D', 0},     \
        .help = 100, .comment = "Time interval to check carrier at PRI channel                0.5 ... 3 Secs", \
        .print = "Dual Watch Time:", .print_format = "%-4.4s msec"))                                           \
  BITS(resume_time1, 3, (0x4B, 0, 4),                                                                          \
       (.label = "Scan Resume Time 1", .list = scan1_tab, .unit = "Secs", .suffix = " Secs", .hot = {'S', 0},  \
        .help = 101, .comment = "Time spent checking for carrier per channel before resume scan .25..14 Secs", \
        .print_format = "%-4.4s secs"))                                                                        \
  BITS(resume_time2, 3, (0x4B, 4, 4),                                                                          \
       (.label = "Scan Resume Time 2", .list = scan2_tab, .unit = "Secs", .suffix = " Secs", .hot = {'T', 12}, \
        .help = 102, .comment = "Time spent checking for carrier per channel before resume scan   2..60 Secs", \
        .print_format = "%-4.4s secs"))                                                                        \
  BITS(talk_back, 0, (0x4A, 4, 1),                                                                             \
       (.label = "Talk Back", .list = dis_en, .hot = {'B', 5}, .help = 103,                                    \
        .comment = "Radio will transpond after calling radio stops transmitting        <RETURN>"))             \
  BITS(revert_channel, 0, (0x4A, 5, 2),                                                                        \
       (.label = "Revert Channel", .list = revert_ch, .hot = {'C', 7}, .help = 104,                            \
        .comment = "Channel to revert to when PTT is pressed during scanning           <RETURN>"))             \
  BITS(user_scan_edit, 0, (0x4D, 4, 1),                                                                        \
       (.label = "User Scan Edit", .list = dis_en, .hot = {'U', 0}, .help = 105,                               \
        .comment = "Allow user to select scan channel by using radio button            <RETURN>"))

class ScanParams {
 public:
  SCAN_FIELDS(TQ58_DECLARE_MEMBER, TQ58_SKIP)

  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
  // Marks the image bits the object owns.
  static void mark_owned(unsigned char* mask);
};

extern ScanParams scan;
