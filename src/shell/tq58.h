// The main UI function and the status header.
#pragma once

extern const char* const VERSION;    // the project version, "2.10"
extern const char* const help_line;  // the message line of the main screen

// Builds the main screen, runs the event loop and tears the screen down
// again. 0: call again (the screen must be rebuilt), 1: quit. The first call
// also loads curr_file and calibrates count_10ms.
int tq58();

// The values of the status header, at their absolute screen positions.
void disp_params();

// The about box, until a key.
void about();

// The general help, reached by the Help menu's "Other" item.
constexpr int GENERAL_HELP_TOPIC = 1;

// Help topic of a help request on a menu item (code with bit 0x80), or 0
// when the item has none.
int help_topic(int request);

// count_10ms: iterations of an empty counting loop per 1/100 s.
void calibrate();

// The next call of tq58() is a first call again.
void reset_main_loop();
