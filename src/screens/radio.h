// Radio -> Upload and Radio -> Download: the boxes that guide the radio's
// operator through a transfer, over the engine in link/engine.h.
#pragma once

#include <string>

#include "platform/serial.h"

// Reads the radio into the image. 0 when nothing was taken over (Esc, a
// failure, a port that would not open); otherwise cpu_chg after the new
// image was unpacked, nonzero asking the main loop to rebuild its screen.
// Once the radio's memory is taken over the grid shows the new data before
// the closing notice (ChannelGrid::show_new_data).
int upload();

// Writes the image into the radio.
void download();

// The spinner's next character: \ | / - in turn, its phase kept from one
// transfer to the next.
char spin_char();

// The port the transfers open; null (the default) for the system's own.
// Tests put a scripted port here.
void set_radio_port(platform::SerialPort* port);

// The spinner's phase and the port as at program load.
void reset_radio_state();

// The text of the notice shown when the port of COM<com_port + 1> cannot be
// opened: the first line, then the device and why in plain words.
std::string com_problem_text(const platform::SerialStatus& st, const std::string& path);
