// One data file in the program's objects: read quietly, unpacked, and
// packed again for writing. The tool works on one file at a time, so the
// objects themselves hold it, as in the program.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/data_io.h"
#include "k52/commands.h"
#include "objects/setting.h"

namespace k52 {

// "-" as a file name is standard input (reading) or standard output
// (writing), in every command; no file of that name is ever made.
constexpr const char* STDIO_NAME = "-";
// The name as messages give it: "standard input" for "-".
std::string shown_input(const std::string& path);
std::string shown_output(const std::string& path);

// A text file (or standard input for "-") of at most `limit` bytes; "" or
// why not. Standard input can be read once only.
std::string read_text(const std::string& path, std::size_t limit, std::string& text);

// Fresh program state, the file (standard input for "-") read into
// eeprom_data and misc.split and unpacked. "" on success, else why not
// (nothing is unpacked then).
std::string load(const std::string& path, DataFileBytes& bytes);

// load(), and when it fails "k52: path: why" on standard error; false then.
bool load_or_say(const std::string& path, DataFileBytes& bytes);

// Packs the objects into eeprom_data and writes it with misc.split to
// path; "" or the reason.
std::string save(const std::string& path);
// eeprom_data as it is and misc.split as a data file at path (a device or
// a FIFO written directly), or on standard output for "-" (not onto a
// terminal); "" or the reason.
std::string write_image(const std::string& path);

// Text to standard output (out "" or "-") or, whole or not at all, into the
// file out (a device, a FIFO or a pipe written directly). The exit status;
// a failure is said, with its cause.
int put_text(const std::string& out, const std::string& text);
// The same for a command that reads the data file a.file and writes its
// text to a.out: unless a.force, an output that is that data file itself,
// or any other file that reads as a data file, is refused (and said), so
// that a slip of the name does not replace the data with text.
int put_text(const Args& a, const std::string& text);

// Standard output flushed: EXIT_OK, or the failure said with its cause
// (a full disk, a closed pipe) and EXIT_FAILED; `cause` is the error of a
// write that failed before, when the flush has none of its own.
int stdout_written(int cause = 0);

// Every setting's text now, by position in the list.
std::vector<std::string> texts(const std::vector<SettingRef>& settings);

// For each image byte: true when packing never writes it (it keeps what the
// file held: bytes no object owns).
std::vector<bool> kept_bytes();

// Reads tq58.ini and the TQ58_* environment (ports, password, pauses), and
// says each line it could not use.
void read_program_settings();

// Asks for the manufacturer password, on the terminal, or without one (a
// script) as the first line of standard input unless stdin_taken; true when
// it is right. Says why not on standard error.
bool manufacturer_password(bool stdin_taken);

// "k52: " and the text on standard error, whole, its control bytes shown
// as \xNN: every message of k52 goes through here.
void error(const std::string& text);

// Exit statuses.
constexpr int EXIT_OK = 0, EXIT_FAILED = 1, EXIT_USAGE = 2;

}  // namespace k52
