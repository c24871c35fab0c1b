// The settings tables of the parameter objects, each in the order the
// command line lists them; the pages name their lines from them.
#pragma once

#include "objects/setting.h"

extern const SettingTable hardware_table;
extern const SettingTable option_table;
extern const SettingTable group_table;
extern const SettingTable channel_table;
extern const SettingTable scan_table;
extern const SettingTable signal_table;
extern const SettingTable front_table;
extern const SettingTable power_saving_table;
extern const SettingTable misc_table;
extern const SettingTable marketing_table;
