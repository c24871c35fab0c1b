// The constant tables of the screen: colour sets and palettes, the menu bar
// and its pull-downs, the allowed sets of both Signalling variants and the
// screen regions.
#pragma once

#include "ui/mensys.h"
#include "ui/toolkit/zscreen.h"

// The twelve colour sets, in the order of the configuration file.
extern zColorSet main_atr, menu_atr, msg_atr, warning_atr, upload_atr, download_atr,
    save_atr, retrieve_atr, channel_atr, menu1_atr, menu2_atr, menu3_atr;
constexpr int COLOR_SETS = 12;
extern unsigned char* const color_sets[COLOR_SETS];

// Palettes: 0 Color, 1 Mono; twelve 5-byte presets each.
extern const unsigned char palettes[2][COLOR_SETS][5];
void apply_palette(int type);  // nonzero = Mono

extern const zScreenSpec scr_spec;  // main area: 1, 0, 23, 79
extern const zScreenSpec msg_spec;  // message line: 24, 0, 1, 80

extern const zMenuData mbar;
extern const zMenuData file_menu, data_menu, signal_menu, help_menu, radio_menu, group_menu;
extern const zMenuData* const menus[6];
extern const int initkeys[6];
extern const zMenSysSpec menu_spec_page;
extern const zMenSysSpec menu_spec_2tone;
