// Two-tone paging: the tone groups of the paging standards (MOTOROLA, GE/99,
// AVCALL2, PLECTRON, REACH), their tone tables, and the two bytes of a
// two-tone code in the image.
//
// A code entry is three bytes: group (0 none, 1-18 a tone group, 19 user
// defined tones), first tone, second tone. In the Standard format a tone is
// an index into its group's table, and the image holds the tone number
// tone_base of the group + index; in the User Defined format the tones are
// raw tone numbers and the image holds them as they are.
#pragma once

#include <span>
#include <string>

constexpr int TONE_GROUPS = 19;  // names of groups 0 to 18
constexpr int NO_GROUP = 0;
constexpr int USER_GROUP = 19;  // raw tone numbers
constexpr int USER_TONE_MAX = 240;
constexpr int TONE_TEXT = 6;  // " 330.5", "1122.5"
constexpr int GROUP_TEXT = 11;

enum ToneFormat { TONE_STANDARD = 0, TONE_USER_DEFINED = 1 };

// The help topics of the two-tone table, one for each format.
constexpr int TONE_TABLE_HELP[2] = {215, 216};

// Group names, index = group byte; 11 characters each.
extern const char* const tone_grp[TONE_GROUPS];
// The tone number of the first tone of groups 1 to 19 (group 1 first); the
// next group's value closes a group's range.
extern const int tone_base[TONE_GROUPS];

// The tone table of group 1-18: frequencies in Hz as 6-character texts,
// index = tone index. Empty for groups 0 and 19 (and anything else).
std::span<const char* const> tone_table(int group);
// The number of tones a group's picker offers (10, 11, 16 or 56; 0 for
// groups without a table).
int tones_offered(int group);
// The tone number of the first tone of group 1-19.
int group_base(int group);

// Entry bytes.
enum { TT_GROUP = 0, TT_FIRST = 1, TT_SECOND = 2 };

// The two image bytes of a code entry (ORed into cleared bytes). A group of
// 20 or more (bytes left over from the paging form) packs as no group.
void pack_2tone(const unsigned char* entry, int format, unsigned char* out);
// The entry of two image bytes. 0xFF: group 0, the tone bytes kept.
void unpack_2tone(const unsigned char* in, int format, unsigned char* entry);

// The highest user-defined tone (group 19) the image holds in a format: the
// raw numbers up to USER_TONE_MAX as they are in the User Defined format;
// in the Standard format the numbers after the last group's, 240 + tone up
// to 254 (0xFF is no code), so 14.
int user_tone_limit(int format);
// The entry packs into bytes that unpack to the same code in the format.
bool packs_back(const unsigned char* entry, int format);

// The 11-character text of a group cell.
std::string group_text(int group, int format);
// The 6-character text of a tone cell: "------" without a group, the
// table's text, "%3.3d" of a raw tone number (group 19), or "?N" for an
// index the table does not hold.
std::string tone_text(int group, int tone);
