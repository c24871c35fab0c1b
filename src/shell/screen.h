// The constant tables of the screen: colour sets and palettes, the menu bar
// and its pull-downs, the allowed sets of both Signalling variants and the
// screen regions.
#pragma once

#include "ui/colors.h"
#include "ui/mensys.h"

// Palettes: 0 Color, 1 Mono; twelve 5-byte presets each.
extern const unsigned char palettes[2][COLOR_SETS][5];
void apply_palette(int type);  // nonzero = Mono

// The menus of the bar, numbered from 1 as in the command codes.
enum MenuNumber { FILES_MENU = 1, COMMON_MENU, SIGNAL_MENU, HELP_MENU, RADIO_MENU, CHANNEL_MENU };
constexpr int MENU_COUNT = CHANNEL_MENU;
static_assert(MENU_COUNT <= MENU_BAR_MAX);

extern const zMenuData mbar;
extern const zMenuData file_menu, data_menu, signal_menu, help_menu, radio_menu, group_menu;
extern const zMenuData* const menus[MENU_COUNT];
extern const int initkeys[MENU_COUNT];
extern const zMenSysSpec menu_spec_page;
extern const zMenSysSpec menu_spec_2tone;
