// What the commands that talk to a radio share: the device a port name
// stands for, opening it with the cause in words, the pauses of the
// settings, the operator's steps, the words of a failed transfer, and what
// happens to the memory an upload brought.
#pragma once

#include <string>

#include "k52/commands.h"
#include "link/engine.h"
#include "platform/serial.h"

namespace k52 {

// COM1 to COM4 are the ports of tq58.ini; anything else is a device path.
std::string port_path(const std::string& port);

// Opens the port; false, and why on standard error, when it cannot.
bool open_port(platform::SerialPort& port, const std::string& path);

// The pauses and limits of the link from the settings; an upload waits at
// most timeout_s for each frame (0: until Ctrl+C).
inline radiolink::Timing timing(int timeout_s = 0) { return radiolink::timing_from_settings(timeout_s); }

// The radio's operator prepares the radio for a transfer as the upload and
// download boxes tell: the steps, one line each.
extern const char* const operator_text;

// Tells the operator what to do (operator_text, then `what`) and waits for
// Enter on a terminal; a script (or no_wait) starts at once. false when the
// operator stopped (Ctrl+C or the end of the input).
bool ready(const std::string& what, bool no_wait);

// What a stop or a failure leaves in the radio, in words.
extern const char* const part_programmed;

// "stopped" and what on standard error; the exit status.
int stopped(const std::string& what);

// A transfer that did not succeed in words: a stop and what it left in the
// radio, a radio that sent no frame within timeout_s, or the outcome's
// message with the port's cause and the frame.
std::string failure_text(const radiolink::Result& r, const std::string& path, bool download, int timeout_s = 0);

// failure_text() on standard error; the exit status.
int failed(const radiolink::Result& r, const std::string& path, bool download, int timeout_s = 0);

// The radio's memory is taken as it came; a checksum that does not match
// its bytes (radiolink::bad_checksums) is worth a word (the radio itself may
// hold damaged settings), after `who` (a port's name, or nothing).
void warn_checksums(const unsigned char* image, const std::string& who = "");

// The image an upload is taken onto, as tq58 holds it after start-up on its
// default data: DEFAULTV.K52, found as tq58 finds it, or the data file
// `path` names. A default file that cannot be read leaves a fresh state, as
// in tq58 (said on standard error, false); a named one that cannot be read
// is said and false.
bool read_upload_base(const std::string& path = "");

// The memory an upload brought, taken over onto the upload base (read at
// the first need when read_upload_base() was not called): the image and
// every object as tq58's Upload leaves them.
void take_upload(const radiolink::UploadResult& up);

// The memory as it came, into the upload history (when it is on), with the
// Default Split take_upload() keeps: the copy's path, or "" (and why on
// standard error) when none was written.
std::string keep_in_history(const radiolink::UploadResult& up);

}  // namespace k52
