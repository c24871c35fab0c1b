// Group allocation and the three list editors (TX clock shift, RX clock
// shift, KORA) that work on one field of every allocated channel.
#pragma once

#include "ui/menu.h"

// The short list editors' menu data: the one listing total_chans lines
// (1 to 12) while such an editor is open.
extern const zMenuData* chan_menu;

// The list editors open as a scrolling list above this many channels.
constexpr int SHORT_LIST_MAX = 12;

// The ChAnnel menu's list editors: the scrolling form above twelve
// allocated channels, else the short one.
enum class ChannelList { TX_CLOCK, RX_CLOCK, KORA };
void edit_channel_list(ChannelList which);
// F1 in a list editor, and on the Channel Allocations page.
int list_help_topic(ChannelList which);
constexpr int GROUP_ALLOC_HELP = 22;

// The list editors' lines as at program load.
void reset_list_lines();

// The line texts the list editors share: line n shows channel n.
const char* list_line(int n);
