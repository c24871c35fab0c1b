// The radio's features and accessories. Extend EEPROM decides the memory size
// (mem_size), Sub CPU whether the signalling uses paging or two-tone codes.
#pragma once

#include <cstdint>

#include "image/bitfield.h"
#include "image/values.h"

inline constexpr const char* yesno_str[] = {"Yes", "No "};  // 0 Yes: the image bit is 1 for "No "
inline constexpr const char* cpu_str[] = {"No      ", "2Tone   ", "KR-Trunk"};
inline constexpr const char* scan_list_str[] = {"Dealer", "User  "};
constexpr int SQ_THRESHOLD_MAX = 12;

// The option parameters, in the order the command line lists them (the
// device before the function: the function needs it). The dealer has the
// first seven, and the encryption function too when the radio has the
// device. Five hot letters are kept in lower case (n, o, n, x, u); the menu
// compares them as upper case, so they work like the others. Scan List and
// Encryption Device share N: the first match wins, so N always chooses Scan
// List.
#define OPTION_FIELDS(BITS, OWN)                                                                                      \
  BITS(tag, 1, (0x14, 0, 1),                                                                                          \
       (.label = "Tag", .list = off_on, .hot = {'T', 0}, .help = 58,                                                  \
        .comment = "Disable / Enable Tag                                             <RETURN>"))                      \
  BITS(lighting, 1, (0x14, 2, 1),                                                                                     \
       (.label = "Lighting", .list = off_on, .hot = {'L', 0}, .help = 59,                                             \
        .comment = "Disable / Enable Lighting                                        <RETURN>"))                      \
  BITS(beep, 1, (0x14, 1, 1),                                                                                         \
       (.label = "Beep", .list = off_on, .hot = {'B', 0}, .help = 60,                                                 \
        .comment = "Disable / Enable Beep                                            <RETURN>"))                      \
  BITS(scan_list, 0, (0x14, 3, 1),                                                                                    \
       (.label = "Scan List", .list = scan_list_str, .hot = {'n', 3}, .help = 61,                                     \
        .comment = "User Scan list or Dealer Scan list Select                        <RETURN>"))                      \
  BITS(kora, 0, (0x14, 4, 1),                                                                                         \
       (.label = "KORA", .list = off_on, .hot = {'A', 3}, .help = 62,                                                 \
        .comment = "Disable / Enable KORA                                            <RETURN>"))                      \
  BITS(lock, 0, (0x14, 5, 1),                                                                                         \
       (.label = "Lock", .list = off_on, .hot = {'o', 1}, .help = 63,                                                 \
        .comment = "Disable / Enable Lock                                            <RETURN>"))                      \
  BITS(sq_threshold, 8, (0x15, 0, 4),                                                                                 \
       (.label = "SQ Threshold", .kind = Kind::NUMBER, .hi = SQ_THRESHOLD_MAX, .hot = {'S', 0}, .help = 64,           \
        .comment = "Adjust Squelch threshold level                                   <RETURN>", .page_format = "%2d", \
        .width = 2))                                                                                                  \
  BITS(encryption_device, 1, (0x11, 3, 1),                                                                            \
       (.label = "Encryption Device", .who = Who::MANUFACTURER, .list = yesno_str, .hot = {'n', 1}, .help = 66,       \
        .comment = "Determine Encryption device installed                            <RETURN>", .page_line = 9))      \
  BITS(encryption_func, 0, (0x14, 6, 1),                                                                              \
       (.label = "Encryption Func", .list = off_on, .allowed = encryption_allowed, .note = encryption_note,           \
        .dealer_may = has_encryption_device, .hot = {'E', 0}, .help = 65,                                             \
        .comment = "Disable / Enable Encryption function                             <RETURN>", .page_line = 8,       \
        .print = "Encryption Function:", .printed = has_encryption_device))                                           \
  BITS(ctcss_device, 1, (0x11, 1, 1),                                                                                 \
       (.label = "CTCSS Device", .who = Who::MANUFACTURER, .list = yesno_str, .hot = {'C', 0}, .help = 67,            \
        .comment = "Determine CTCSS board installed                                  <RETURN>"))                      \
  BITS(extend_eeprom, 1, (0x11, 2, 1),                                                                                \
       (.label = "Extend EEPROM", .who = Who::MANUFACTURER, .list = yesno_str, .changed = extend_eeprom_rule,         \
        .hot = {'x', 1}, .help = 68,                                                                                  \
        .comment = "Specifies Extend EEPROM is available or not                      <RETURN>"))                      \
  /* Byte 0x11 bit 0 set: none; else the low nibble of byte 0x10 is 1 for two-tone and 5 for KR-Trunk. */             \
  OWN(subcpu, (.label = "Sub CPU", .who = Who::MANUFACTURER, .field = &option.subcpu, .list = cpu_str,                \
               .changed = subcpu_rule, .hot = {'u', 1}, .help = 69,                                                   \
               .comment = "Determine Sub CPU is connected or not                            <RETURN>"))

class OptionParams {
 public:
  OPTION_FIELDS(TQ58_DECLARE_MEMBER, TQ58_SKIP)
  std::int16_t subcpu = 0;  // cpu_str

  // Also sets mem_size, and cpu_chg when the signalling form changes.
  void extract(const unsigned char* image);
  void format(unsigned char* image) const;
  // Marks the image bits the object owns.
  static void mark_owned(unsigned char* mask);
};

extern OptionParams option;

// The memory size the options give: 1 (2048 bytes) with the extended
// EEPROM, else 0 (1024 bytes).
inline std::int16_t memory_size_of(const OptionParams& o) { return o.extend_eeprom == 0 ? 1 : 0; }

// 1 = 2048-byte radio (extended EEPROM), 0 = 1024 bytes; set while unpacking
// and by an upload.
extern std::int16_t mem_size;
