// Help requests. Pages, menus, the channel grid and the list editors ask for
// a topic here; the help viewer installs itself as the one that answers, and
// tests install a recorder. Until something is installed a request does
// nothing.
#pragma once

#include <functional>

using HelpViewer = std::function<void(int topic)>;

// Shows the topic through the installed viewer.
void show_help(int topic);

// Installs the viewer (an empty one removes it); returns the previous one.
HelpViewer set_help_viewer(HelpViewer viewer);
