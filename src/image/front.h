// The front panel: set mode, the locks, the monitor key and the functions
// of the select knob and the keys [A] to [D].
#pragma once

#include <cstdint>

#include "image/bitfield.h"
#include "image/values.h"

// The index of a text is the value stored in the image, so moving or inserting an entry would
// change what stored keys mean; a new function goes at the end. Each text is padded to 12
// characters. The fields that use this list are four bits wide, so an image can deliver 0 to 15,
// while only 0 to 10 have a text here.
inline constexpr const char* key_str[] = {"None        ", "Group Up    ", "Scan        ", "Dual Watch  ",
                                          "Lo Power    ", "Talkaround  ", "Call/Reset  ", "TX Save off ",
                                          "Set         ", "Encryption  ", "Speed Dial  "};

// The front panel's settings: lines 1-5 toggle, lines 6-10 cycle through
// the key functions.
#define FRONT_FIELDS(BITS, OWN)                                                                  \
  BITS(set_mode, 1, (0x4C, 3, 1),                                                                \
       (.label = "Set Mode", .list = dis_en, .hot = {'M', 4}, .help = 111,                       \
        .comment = "Disable / Enable Set mode                                        <RETURN>")) \
  BITS(ptt_lock, 0, (0x4F, 2, 1),                                                                \
       (.label = "PTT Lock", .list = off_on, .hot = {'P', 0}, .help = 112,                       \
        .comment = "Disable / Enable PTT Button                                      <RETURN>")) \
  BITS(dial_lock, 0, (0x4F, 1, 1),                                                               \
       (.label = "Dial Lock", .list = off_on, .hot = {'L', 5}, .help = 113,                      \
        .comment = "Disable / Enable Dial function                                   <RETURN>")) \
  BITS(key_lock, 1, (0x4F, 0, 1),                                                                \
       (.label = "Key Lock", .list = off_on, .hot = {'K', 0}, .help = 114,                       \
        .comment = "Disable / Enable Key Buttons                                     <RETURN>")) \
  /* The bit is set when Disabled. */                                                            \
  BITS(monitor_key, 1, (0x51, 7, 1, 0, true),                                                    \
       (.label = "[Monitor] Key", .list = dis_en, .hot = {'M', 0}, .help = 115,                  \
        .comment = "Disable / Enable Monitor Buttons                                 <RETURN>",  \
        .print = "Monitor Key:"))                                                                \
  BITS(select_knob, 0, (0x51, 0, 4),                                                             \
       (.label = "[Select] Knob", .list = key_str, .hot = {'S', 1}, .help = 116,                 \
        .comment = "Specifies [Select] Key function                                  <RETURN>",  \
        .print = "Select Knob:"))                                                                \
  BITS(key_a, 0, (0x52, 4, 4),                                                                   \
       (.label = "[A] Key", .list = key_str, .hot = {'A', 1}, .help = 117,                       \
        .comment = "Specifies [A] Key function                                       <RETURN>")) \
  BITS(key_b, 0, (0x52, 0, 4),                                                                   \
       (.label = "[B] Key", .list = key_str, .hot = {'B', 1}, .help = 118,                       \
        .comment = "Specifies [B] Key function                                       <RETURN>")) \
  BITS(key_c, 0, (0x53, 4, 4),                                                                   \
       (.label = "[C] Key", .list = key_str, .hot = {'C', 1}, .help = 119,                       \
        .comment = "Specifies [C] Key function                                       <RETURN>")) \
  BITS(key_d, 0, (0x53, 0, 4),                                                                   \
       (.label = "[D] Key", .list = key_str, .hot = {'D', 1}, .help = 120,                       \
        .comment = "Specifies [D] Key function                                       <RETURN>"))

// Holds the panel settings as plain numbers, and the list above ties each one to its image bits.
// Two functions share a byte: key_a = 3 and key_b = 7 make byte 0x52 hold 0x37. monitor_key is
// stored as its complement, so 1 leaves bit 7 of byte 0x51 clear and 0 sets it, while select_knob
// uses the low four bits of the same byte.
class FrontParams {
 public:
  // Each BITS line becomes a std::int16_t member with its default, for example key_lock = 1, so a
  // line added to the list brings the member and its map row together.
  FRONT_FIELDS(TQ58_DECLARE_MEMBER, TQ58_SKIP)

  void extract(const unsigned char* image);
  // The bits are ORed in, so the caller must clear them first: key_a = 3 written over an old 5
  // would leave 7. A value too large for its field is cut to the width, 17 becoming 1 in a
  // four-bit key.
  void format(unsigned char* image) const;
  // Marks the image bits the object owns.
  static void mark_owned(unsigned char* mask);
};

// Holds the defaults from the list until extract replaces them with the values of an image.
extern FrontParams front;
