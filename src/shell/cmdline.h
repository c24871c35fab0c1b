// The command line: tq58 [<datafl>] [-h/?] [-m] [-c<n>] [-l<n>], and the
// usage notice shown for -h and for every mistake in it.
#pragma once

#include "state/settings.h"

// Error numbers of the usage notice (0: the usage text alone).
enum UsageError {
  USAGE_HELP = 0,
  USAGE_BAD_PORT = 3,
  USAGE_BAD_OPTION = 4,
  USAGE_TWO_FILES = 5,
  USAGE_NAME_TOO_LONG = 6,
};
constexpr int USAGE_MSGS = 7;
extern const char* const usage_msgs[USAGE_MSGS];
extern const char* const usage_text;

// The text of the usage notice for error number n.
const char* usage_notice_text(int n);

// Walks the arguments after the program name, left to right, setting
// privilege (through password, called for -m), com_port, lpt, def_cal and
// curr_file. Returns -1 when all were accepted, else the usage error number
// that ends the program.
constexpr int ARGS_OK = -1;
int walk_args(int argc, const char* const* argv, int (*password)());

// Beside the DOS switches, the two options every Unix program takes: --help
// and --version print to standard output and end the program before
// anything else, without a terminal. The first of them anywhere on the
// command line counts.
enum UnixOption { UNIX_NONE, UNIX_HELP, UNIX_VERSION };
UnixOption unix_option(int argc, const char* const* argv);
// What --help prints.
extern const char* const help_text;

// The usage notice at row 3, column 3 in warning_atr, until a key or a
// mouse button; the caller then ends the program with status 1.
void show_usage(int n);

// The prompt on the plain console: "Enter password ", an echo of 0xFA for
// every key up to Enter. 0 when the password was right, -1 otherwise.
int get_password();

// The problems load_settings found, in a notice until a key.
void show_settings_problems(const SettingsProblems& problems);
