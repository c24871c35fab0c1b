// The constant tables of the screen: colour sets, palettes, the menu bar,
// its six pull-downs and the screen regions.
#include "shell/screen.h"

#include <cstring>
#include <iterator>

#include "state/globals.h"

// The first index is the display type, 0 Color and 1 Mono; the second follows the order of
// color_sets. TQ58.CFG stores the sets in that order too, so moving a row would give existing
// files' colours to other sets.
const unsigned char palettes[2][COLOR_SETS][5] = {
    {
        // Color
        {0x00, 0x71, 0x7F, 0x3E, 0x7F},
        {0x01, 0x31, 0x13, 0x38, 0x34},
        {0x00, 0x4F, 0x1F, 0x00, 0x00},
        {0x01, 0x5F, 0x5E, 0x00, 0x00},
        {0x00, 0x2F, 0xAE, 0x00, 0x00},
        {0x00, 0x4F, 0xCE, 0x00, 0x00},
        {0x01, 0x4F, 0x74, 0x4C, 0x4E},
        {0x01, 0x3F, 0x73, 0x3B, 0x3E},
        {0x00, 0x71, 0x4F, 0x78, 0x75},
        {0x00, 0x3E, 0x4E, 0x38, 0x3F},
        {0x01, 0x3F, 0x4F, 0x38, 0x3E},
        {0x01, 0x1F, 0x4E, 0x19, 0x1E},
    },
    {
        // Mono
        {0x00, 0x07, 0x70, 0x70, 0x0F},
        {0x01, 0x07, 0x70, 0x07, 0x0F},
        {0x00, 0x70, 0x70, 0x07, 0x0F},
        {0x01, 0x70, 0x7F, 0x07, 0x0F},
        {0x00, 0x07, 0x70, 0x07, 0x0F},
        {0x00, 0x07, 0x70, 0x07, 0x0F},
        {0x01, 0x07, 0x70, 0x07, 0x0F},
        {0x01, 0x07, 0x70, 0x07, 0x0F},
        {0x00, 0x07, 0x70, 0x08, 0x0F},
        {0x00, 0x07, 0x70, 0x07, 0x0F},
        {0x01, 0x07, 0x70, 0x07, 0x0F},
        {0x01, 0x07, 0x70, 0x07, 0x0F},
    },
};

// Any type but 0 takes the Mono palette. Only the colour sets in memory change: the caller keeps
// display_type in step and sees to drawing the screen again.
void apply_palette(int type) {
  const auto& p = palettes[type ? 1 : 0];
  for (int i = 0; i < COLOR_SETS; ++i) std::memcpy(color_sets[i], p[i], 5);
}

namespace {

// The item count of a menu table.
template <std::size_t N>
constexpr std::int16_t items(const char* const (&)[N]) {
  // Taken from the array itself, so a new item is counted without further change. The comment and
  // hot key tables are not checked against it and must be given an entry at the same place by
  // hand.
  return static_cast<std::int16_t>(N);
}

// Nine line characters of the DOS character set, as wide as "Open File" and "Configure". A
// separator takes up an item number like any other entry.
#define SEPARATOR "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"

// The menu bar.
const char* const top_line[MENU_COUNT] = {" Files", " Common", " Signalling", " Help", " Radio", " ChAnnel"};
// The number is the letter's position in the text without the leading blank: in " ChAnnel" the A
// is at 2.
const std::uint16_t tlab[] = {hotkey('F', 0), hotkey('C', 0), hotkey('S', 0),
                              hotkey('H', 0), hotkey('R', 0), hotkey('A', 2)};

// Files.
const char* const file_opts[] = {"Open File", "Save File", SEPARATOR, "Print",
                                 SEPARATOR,   "Configure", SEPARATOR, "EXit"};
// One for each item of file_opts, with an empty text at each separator to keep the later ones in
// place.
const char* const file_cmts[] = {"Retrieve screen data from disk",
                                 "Save screen data to disk",
                                 "",
                                 "Print Parameters",
                                 "",
                                 "Configure TQ58",
                                 "",
                                 "Return to DOS"};
// Separators have 0, no hot key. "EXit" answers to its second letter, at position 1.
const std::uint16_t file_hot[] = {hotkey('O', 0), hotkey('S', 0), 0, hotkey('P', 0), 0, hotkey('C', 0), 0,
                                  hotkey('X', 1)};

// Common.
const char* const common_opts[] = {"Hardware",    "Option",    "Scanning",     "Power Saving",
                                   "Front Panel", "Marketing", "MIscellaneous"};
const char* const common_cmts[] = {
    "Hardware dependent data",         "Accessories...",      "Scanning options",
    "Power Saving parameters",         "Front Panel options", "Market related parameters",
    "Miscellaneous parameters/options"};
// M belongs to "Marketing", so "MIscellaneous" uses its I; the capitals in the text show the
// letter.
const std::uint16_t common_hot[] = {hotkey('H', 0), hotkey('O', 0), hotkey('S', 0), hotkey('P', 0),
                                    hotkey('F', 0), hotkey('M', 0), hotkey('I', 1)};

// Signalling.
const char* const signal_opts[] = {"ANI", "DTMF", "DTMF Code", "Paging Code", "2Tone", "2Tone Table"};
const char* const signal_cmts[] = {"ANI Timing and Code", "DTMF Timing and Parameters", "DTMF Code",
                                   "Paging Code",         "2 Tone Parameters",          "2 Tone Frequency Table"};
// The T of "2Tone Table" is shown on "Tone", position 1.
const std::uint16_t signal_hot[] = {hotkey('A', 0), hotkey('D', 0), hotkey('C', 5),
                                    hotkey('P', 0), hotkey('2', 0), hotkey('T', 1)};

// Help.
const char* const help_opts[] = {"Info", "Other"};
const char* const help_cmts[] = {"Information on TQ58", "Help"};
const std::uint16_t help_hot[] = {hotkey('I', 0), hotkey('O', 0)};

// Radio.
const char* const radio_opts[] = {"Upload", "Download"};
const char* const radio_cmts[] = {"Read data from radio", "Program radio with data"};
const std::uint16_t radio_hot[] = {hotkey('U', 0), hotkey('D', 0)};

// ChAnnel.
const char* const group_opts[] = {"Channel Allocations", "TX Clock Shift", "RX Clock Shift", "CHannel KORA"};
const char* const group_cmts[] = {"Change Group to Channel Number Allocations", "Edit Channels TX Clock Shift",
                                  "Edit Channels RX Clock Shift", "Select Channels KORA function"};
// C is taken by "Channel Allocations", so "CHannel KORA" uses the H at position 1.
const std::uint16_t group_hot[] = {hotkey('C', 0), hotkey('T', 0), hotkey('R', 0), hotkey('H', 1)};

#undef SEPARATOR

// Items that may be chosen; the two variants differ in the Signalling menu.
constexpr zBitVec16 file_act{0xAB};
// Bit 0 stands for item 1. The seven items here have seven bits, while the 0xAB of Files leaves
// out items 3, 5 and 7, its separators. A new item needs its bit here as well, or it cannot be
// chosen.
constexpr zBitVec16 com_act{0x7F};
// Items 1 to 4: the two 2Tone entries are shut out.
constexpr zBitVec16 signal_act_page{0x0F};
// Items 1, 2, 3, 5 and 6: "Paging Code", item 4, is shut out and both 2Tone entries are open.
constexpr zBitVec16 signal_act_2tone{0x37};
constexpr zBitVec16 help_act{0x03};
constexpr zBitVec16 radio_act{0x03};
constexpr zBitVec16 group_act{0x0F};

// In the order of the menu bar, as are menus and initkeys below; a menu that moves in top_line has
// to move in all of them.
const zBitVec16 accept_page[MENU_COUNT] = {file_act, com_act, signal_act_page, help_act, radio_act, group_act};
const zBitVec16 accept_2tone[MENU_COUNT] = {file_act, com_act, signal_act_2tone, help_act, radio_act, group_act};

}  // namespace

// The bar has no comment texts, hence the null pointer.
const zMenuData mbar = {MENU_COUNT, top_line, nullptr, tlab};
const zMenuData file_menu = {items(file_opts), file_opts, file_cmts, file_hot};
const zMenuData data_menu = {items(common_opts), common_opts, common_cmts, common_hot};
const zMenuData signal_menu = {items(signal_opts), signal_opts, signal_cmts, signal_hot};
const zMenuData help_menu = {items(help_opts), help_opts, help_cmts, help_hot};
const zMenuData radio_menu = {items(radio_opts), radio_opts, radio_cmts, radio_hot};
const zMenuData group_menu = {items(group_opts), group_opts, group_cmts, group_hot};

// Each pull-down stands at the index of its title in top_line: signal_menu is third, under "
// Signalling".
const zMenuData* const menus[MENU_COUNT] = {&file_menu, &data_menu, &signal_menu, &help_menu, &radio_menu, &group_menu};
// One key code for each menu, again in the order of the bar.
const int initkeys[MENU_COUNT] = {0x2100, 0x2E00, 0x1F00, 0x2300, 0x1300, 0x1E00};

// The two specifications share the texts, colours, pull-downs and keys and differ only in the
// accept table. Item numbers therefore stay the same in both forms, so "2Tone" is item 5 whether
// or not it may be chosen.
const zMenSysSpec menu_spec_page = {&mbar, menu_atr, accept_page, menus, initkeys};
const zMenSysSpec menu_spec_2tone = {&mbar, menu_atr, accept_2tone, menus, initkeys};
