// The twelve colour sets every screen draws with, and the two screen areas
// of the main screen that pages and dialogs also use (the main area under
// the menu bar and the message line). The configuration fills the sets from
// a palette before anything is drawn.
#pragma once

#include "ui/toolkit/zscreen.h"

// In the order of the configuration file.
extern zColorSet main_atr, menu_atr, msg_atr, warning_atr, upload_atr, download_atr, save_atr, retrieve_atr,
    channel_atr, menu1_atr, menu2_atr, menu3_atr;
constexpr int COLOR_SETS = 12;
extern unsigned char* const color_sets[COLOR_SETS];

extern const zScreenSpec scr_spec;  // main area: 1, 0, 23, 79
extern const zScreenSpec msg_spec;  // message line: 24, 0, 1, 80

// The value fields of the status header's three columns (rows 4 to 7): each
// ends before the next column's labels.
constexpr int STATUS_LEFT_COL = 12, STATUS_LEFT_WIDTH = 15;
constexpr int STATUS_MID_COL = 39, STATUS_MID_WIDTH = 15;
constexpr int STATUS_RIGHT_COL = 66, STATUS_RIGHT_WIDTH = 14;
