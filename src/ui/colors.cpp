#include "ui/colors.h"

zColorSet main_atr, menu_atr, msg_atr, warning_atr, upload_atr, download_atr, save_atr, retrieve_atr, channel_atr,
    menu1_atr, menu2_atr, menu3_atr;

unsigned char* const color_sets[COLOR_SETS] = {main_atr,    menu_atr,     msg_atr,   warning_atr,
                                               upload_atr,  download_atr, save_atr,  retrieve_atr,
                                               channel_atr, menu1_atr,    menu2_atr, menu3_atr};

const zScreenSpec scr_spec = {1, 0, 23, 79, main_atr};
const zScreenSpec msg_spec = {24, 0, 1, 80, msg_atr};
