// What the commands that talk to a radio share: the device a port name
// stands for, opening it with the cause in words, the pauses of the
// settings, the operator's steps, the words of a failed transfer, and what
// happens to the memory an upload brought.
#pragma once

#include <string>

#include "link/engine.h"
#include "platform/serial.h"

namespace k52 {

// COM1 to COM4 are the ports of tq58.ini; anything else is a device path.
std::string port_path(const std::string& port);

// Opens the port; false, and why on standard error, when it cannot.
bool open_port(platform::PosixSerialPort& port, const std::string& path);

// The pauses and limits of the link, with the pause after each byte the
// settings give.
radiolink::Timing timing();

// The radio's operator prepares the radio for a transfer as the upload and
// download boxes tell: the steps, one line each.
extern const char* const operator_text;

// Tells the operator what to do (operator_text, then `what`) and waits for
// Enter on a terminal; a script (or no_wait) starts at once. false when the
// operator stopped (Ctrl+C or the end of the input).
bool ready(const std::string& what, bool no_wait);

// "stopped: nothing was changed" on standard error; the exit status.
int stopped();

// A failed transfer in words: the outcome's message, the port's cause, the
// frame; "" for a cancelled one.
std::string failure_text(const radiolink::Result& r, const std::string& path);

// failure_text() (or stopped()) on standard error; the exit status.
int failed(const radiolink::Result& r, const std::string& path);

// The memory an upload brought into the program's objects, over a fresh
// state; the Default Split, which the radio does not hold, is the band's.
void take_upload(const radiolink::UploadResult& up);

// The memory as it came, into the upload history (when it is on): the copy's
// path, or "" (and why on standard error) when none was written.
std::string keep_in_history(const radiolink::UploadResult& up);

// download --verify: after programming, the operator readies the radio
// for sending again, and what it sends back is compared by setting with the
// image sent (mem_size its size). Differences go to standard output; the
// exit status.
int check_download(platform::PosixSerialPort& port, const std::string& path, const unsigned char* sent, int mem_size,
                   bool no_wait);

}  // namespace k52
