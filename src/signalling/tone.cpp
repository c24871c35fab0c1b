/*
 * Converts two-tone codes between their three-byte entry and the two bytes kept in the image, and
 * makes the texts of the group and tone cells. In the Standard format a group owns a run of
 * consecutive tone numbers: packing adds the start of the run to the table index, and unpacking
 * finds the group again from the first byte alone. A first byte of 0xFF stands for no code, so
 * user tones are held below it. packs_back runs both directions to tell whether an entry survives
 * the trip. The tables are constant, so the calls need no particular order.
 */
#include "signalling/tone.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

// Group 19 has no name here, so group_text has to answer for it before indexing this list.
const char* const tone_grp[TONE_GROUPS] = {
    "    OFF    ", "MOTOROLA  1", "MOTOROLA  2", "MOTOROLA  3", "MOTOROLA  4", "MOTOROLA  5", "MOTOROLA  6",
    "MOTOROLA 10", "MOTOROLA 11", "GE/99 GRP A", "GE/99 GRP B", "GE/99 GRP C", "AVCALL2    ", "PLECTRON   ",
    "REACH GRP A", "REACH GRP B", "REACH GRP C", "REACH GRP D", "REACH GRP E",
};

// Group g owns the numbers from tone_base[g - 1] up to, but not including, tone_base[g]: group 2
// has 10 to 19. The values must ascend, and moving one changes what stored bytes mean. A range can
// be wider than its table: group 3 spans 20 to 31 with 10 tones, so bytes 30 and 31 unpack to
// indexes 10 and 11.
const int tone_base[TONE_GROUPS] = {0, 10, 20, 32, 42, 52, 64, 74, 84, 94, 104, 115, 131, 190, 200, 210, 220, 230, 240};

namespace {

constexpr const char* tone_freq[] = {" 330.5", " 349.0", " 368.5", " 389.0", " 410.8",
                                     " 433.7", " 457.9", " 483.5", " 510.5", " 539.0"};
constexpr const char* mot_group2[] = {" 569.1", " 600.9", " 634.5", " 669.9", " 707.3",
                                      " 746.8", " 788.5", " 832.5", " 879.0", " 928.1"};
constexpr const char* mot_group3[] = {" 288.5", " 296.5", " 304.7", " 313.0", " 953.7",
                                      " 979.9", "1006.9", "1034.7", "1063.2", "1092.4"};
constexpr const char* mot_group4[] = {" 321.7", " 339.6", " 358.6", " 378.6", " 399.8",
                                      " 422.1", " 445.7", " 470.5", " 496.8", " 524.6"};
constexpr const char* mot_group5[] = {" 553.9", " 584.8", " 617.4", " 651.9", " 688.3",
                                      " 728.8", " 767.4", " 810.2", " 855.5", " 903.2"};
// The last two texts also occur in mot_group2 and mot_group3. Numbers 62 and 63 (52 + 10 and 52 +
// 11) lead to them, so a stored code can show them although the picker stops at ten.
constexpr const char* mot_group6[] = {"1122.5", "1153.4", "1185.2", "1217.8", "1251.4", "1285.8",
                                      "1321.2", "1357.6", "1395.0", "1433.4", " 569.1", " 979.9"};
// Serves group 7, which tone_grp labels "MOTOROLA 10"; the array name does not follow the label.
constexpr const char* mot_group11[] = {"1472.9", "1513.5", "1555.2", "1590.0", "1642.0",
                                       "1687.2", "1733.7", "1781.5", "1830.5", "1881.0"};
constexpr const char* mot_group12[] = {"1930.2", "1989.0", "2043.8", "2094.5", "2155.6",
                                       "2212.2", "2271.7", "2334.6", "2401.0", "2468.2"};
constexpr const char* ge_groupa[] = {" 682.5", " 592.5", " 757.5", " 802.5", " 847.5",
                                     " 892.5", " 937.5", " 547.5", " 727.5", " 637.5"};
constexpr const char* ge_groupb[] = {" 652.5", " 607.5", " 787.5", " 832.5", " 877.5",
                                     " 922.5", " 967.5", " 517.5", " 562.5", " 697.5"};
constexpr const char* ge_groupc[] = {" 667.5", " 712.5", " 772.5", " 817.5", " 862.5", " 907.5",
                                     " 952.5", " 532.5", " 577.5", " 622.5", " 742.5"};
constexpr const char* avcall2[] = {" 312.6", " 346.7", " 384.6", " 426.6", " 473.2", " 524.8", " 582.1", " 645.7",
                                   " 716.1", " 794.3", " 881.0", " 977.2", "1083.9", "1202.3", "1333.5", "1479.1"};
constexpr const char* plectron[] = {" 282.2", " 294.7", " 307.8", " 321.4", " 335.6", " 350.5", " 366.0", " 382.3",
                                    " 399.2", " 416.9", " 435.3", " 454.6", " 474.8", " 495.8", " 517.8", " 540.7",
                                    " 564.7", " 589.7", " 615.8", " 643.0", " 672.0", " 701.0", " 732.0", " 765.0",
                                    " 799.0", " 834.0", " 871.0", " 910.0", " 950.0", " 992.0", "1036.0", "1082.0",
                                    "1130.0", "1180.0", "1232.0", "1287.0", "1344.0", "1403.0", "1465.0", "1530.0",
                                    "1598.0", "1669.0", "1743.0", "1820.0", "1901.0", "1985.0", "2073.0", "2164.0",
                                    "2260.0", "2361.0", "2465.0", "2575.0", "2688.0", "2807.0", "2932.0", "3062.0"};
constexpr const char* reach_a[] = {"2704.0", "2612.0", "2523.0", "2437.0", "2354.0",
                                   "2274.0", "2196.0", "2121.0", "2049.0", "1980.0"};
constexpr const char* reach_b[] = {"1912.0", "1847.0", "1784.0", "1723.0", "1664.0",
                                   "1606.0", "1553.0", "1500.0", "1449.0", "1400.0"};
// Shares frequencies with reach_b, so a text does not identify a tone number: "1500.0" is 207 in
// group 15 and 212 in group 16.
constexpr const char* reach_c[] = {"1608.0", "1553.0", "1500.0", "1449.0", "1400.0",
                                   "1352.0", "1306.0", "1261.0", "1219.0", "1177.0"};
constexpr const char* reach_d[] = {"1137.0", "1093.0", "1061.0", "1025.0", " 990.0",
                                   " 956.0", " 923.0", " 892.0", " 862.0", " 832.0"};
constexpr const char* reach_e[] = {" 804.0", " 776.0", " 750.0", " 725.0", " 700.0",
                                   " 676.0", " 653.0", " 631.0", " 609.0", " 588.0"};

// Groups 1 to 18, in group order: the table and how many of its tones the
// picker offers (MOTOROLA  6 keeps two more than it offers).
struct ToneGroup {
  std::span<const char* const> tones;
  int offered;
};
// Slot g - 1 holds group g, the same shift as in tone_base, so a group must keep its place in all
// three lists.
const ToneGroup tone_groups[TONE_GROUPS - 1] = {
    {tone_freq, 10},   {mot_group2, 10},  {mot_group3, 10}, {mot_group4, 10}, {mot_group5, 10}, {mot_group6, 10},
    {mot_group11, 10}, {mot_group12, 10}, {ge_groupa, 10},  {ge_groupb, 10},  {ge_groupc, 11},  {avcall2, 16},
    {plectron, 56},    {reach_a, 10},     {reach_b, 10},    {reach_c, 10},    {reach_d, 10},    {reach_e, 10},
};

bool has_table(int group) { return group >= 1 && group < TONE_GROUPS; }

// The group whose range of tone numbers holds n: 1-18, else 19.
int group_of(int n) {
  // The ranges adjoin, so at most one matches: 30 is at least tone_base[2] = 20 and below
  // tone_base[3] = 32, which gives group 3. Numbers from 240 up match none.
  for (int g = 1; g < TONE_GROUPS; ++g)
    if (tone_base[g - 1] <= n && n < tone_base[g]) return g;
  return USER_GROUP;
}

// The image byte of a tone held as an index of a Standard group. A user
// tone never becomes 0xFF (no group) nor wraps; an index an odd image gave
// (counted from the group's first number, modulo a byte) packs back to the
// byte it came from.
unsigned char standard_byte(int group, int tone) {
  const int n = group_base(group) + tone;
  if (group == USER_GROUP) return static_cast<unsigned char>(std::min(n, 254));
  // Index 251 in group 2 gives 10 + 251 = 261, which is cut to 5, the byte it was unpacked from.
  return static_cast<unsigned char>(n & 0xFF);
}

}  // namespace

std::span<const char* const> tone_table(int group) {
  return has_table(group) ? tone_groups[group - 1].tones : std::span<const char* const>();
}

int tones_offered(int group) { return has_table(group) ? tone_groups[group - 1].offered : 0; }

// Takes group 19 too, unlike has_table, because user tones in the Standard format are counted from
// 240.
int group_base(int group) { return group >= 1 && group <= TONE_GROUPS ? tone_base[group - 1] : 0; }

// In the Standard format group 2 with tones 3 and 5 packs to 13 and 15. The User Defined format
// stores no group number, so an entry of groups 1 to 18 comes back from it as group 19.
void pack_2tone(const unsigned char* entry, int format, unsigned char* out) {
  const int group = entry[TT_GROUP];
  if (group == NO_GROUP || group > USER_GROUP) {
    out[0] |= 0xFF;
    out[1] |= 0xFF;
  } else if (format == TONE_USER_DEFINED) {
    out[0] |= std::min<unsigned char>(entry[TT_FIRST], 254);  // 0xFF would read back as no group
    out[1] |= entry[TT_SECOND];
  } else {
    out[0] |= standard_byte(group, entry[TT_FIRST]);
    out[1] |= standard_byte(group, entry[TT_SECOND]);
  }
}

void unpack_2tone(const unsigned char* in, int format, unsigned char* entry) {
  // Must come before group_of, which would take 255 for a user tone.
  if (in[0] == 0xFF) {
    entry[TT_GROUP] = NO_GROUP;
    return;
  }
  if (format == TONE_USER_DEFINED) {
    entry[TT_GROUP] = USER_GROUP;
    entry[TT_FIRST] = in[0];
    entry[TT_SECOND] = in[1];
    return;
  }
  const int group = group_of(in[0]);
  entry[TT_GROUP] = static_cast<unsigned char>(group);
  // Cannot go below zero, since group_of chose the range that holds this byte; the second tone has
  // no such guarantee.
  entry[TT_FIRST] = static_cast<unsigned char>(in[0] - group_base(group));
  // Both tones of a code are of its group: the second is counted from the
  // same first number, so a tone number of another group's range is kept
  // as it was (an index the table does not hold) instead of being moved
  // into this group.
  entry[TT_SECOND] = static_cast<unsigned char>((in[1] - group_base(group)) & 0xFF);
}

int user_tone_limit(int format) {
  return format == TONE_USER_DEFINED ? USER_TONE_MAX : 0xFE - tone_base[USER_GROUP - 1];
}

// False when a first index runs into the next range: group 1 with index 12 packs to 12, which
// reads back as group 2, index 2.
bool packs_back(const unsigned char* entry, int format) {
  unsigned char bytes[2] = {}, back[TT_SECOND + 1] = {};
  pack_2tone(entry, format, bytes);
  unpack_2tone(bytes, format, back);
  // Unpacking no group leaves the tone bytes of back at zero, so comparing them with leftover
  // tones in the entry would give a false mismatch.
  if (entry[TT_GROUP] == NO_GROUP) return back[TT_GROUP] == NO_GROUP;
  return std::equal(entry, entry + TT_SECOND + 1, back);
}

std::string group_text(int group, int format) {
  // Tested before the format, so an empty code shows as OFF in the User Defined format too.
  if (group == NO_GROUP || group > USER_GROUP) return tone_grp[NO_GROUP];
  if (format == TONE_USER_DEFINED || group == USER_GROUP) return "   USER    ";
  return tone_grp[group];
}

std::string tone_text(int group, int tone) {
  char buf[16];
  if (group == NO_GROUP || group > USER_GROUP) return "------";
  if (group == USER_GROUP) {
    // Three digits and three blanks fill the cell: tone 7 gives "007   ".
    std::snprintf(buf, sizeof buf, "%3.3d   ", tone);
    return buf;
  }
  std::span<const char* const> t = tone_table(group);
  // Checked against the whole table, not tones_offered, so a stored tone the picker leaves out
  // still gets its frequency.
  if (tone >= 0 && tone < std::ssize(t)) return t[tone];
  char raw[8];
  std::snprintf(raw, sizeof raw, "?%d", tone);  // as the pages show an index outside a list
  // Pads on the left to the cell width: index 10 of group 3 gives "   ?10".
  std::snprintf(buf, sizeof buf, "%6s", raw);
  return buf;
}
