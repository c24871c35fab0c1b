/*
 * Reads the command line and supplies the texts that explain it. unix_option looks for the two
 * long options, and walk_args takes the short switches and at most one data file, storing each
 * result in the program's globals as it meets it. unix_option has to be asked first, because
 * walk_args would see "--help" as a switch with the letter "-" and call it a bad option. walk_args
 * stops at the first error or help request, and what earlier arguments set stays set.
 */
#include "shell/cmdline.h"

#include <cctype>
#include <cstring>
#include <string>

#include "files/names.h"
#include "platform/system.h"
#include "state/globals.h"

// The position is the message number, so entries must not be moved: number 3 is the bad port. Each
// place needs a text, because usage_notice_text makes a string of it and a null pointer would not
// do.
const char* const usage_msgs[USAGE_MSGS] = {
    "",
    "",
    "",
    "                 ***   Bad COM port   ***",
    "                  ***   Bad Option   ***",
    "       ***  More than one data file specified  ***",
    "            ***   Data file name too long   ***",
};

const char* const usage_text =
    "tq58 [<datafl>] [-h/?] [-m] [-c<n>] [-l<n>]\n"
    "\n"
    "     <datafl> : Specifies data file to load\n"
    "     /path/x.K52 : Data file by full path\n"
    "     -? or -h: Gets this message\n"
    "     -m : Specify manufacturer privilege\n"
    "     -c : Specify COM port to use\n"
    "     -l : Specify LPT port to use\n"
    "\n"
    "                Press any key";

const char* const help_text =
    "Usage: tq58 [<datafl>] [-h/?] [-m] [-c<n>] [-l<n>]\n"
    "Edit the settings of a KR-52 radio, keep them in .K52 data files, read and\n"
    "program the radio over a serial cable, in a full-screen terminal program.\n"
    "\n"
    "  <datafl>   the data file to load (\".K52\" is added when the name has no dot)\n"
    "  -m         ask for the manufacturer password\n"
    "  -c<n>      the COM port to use, 1 to 4 (mapped to devices in tq58.ini)\n"
    "  -l<n>      the printer port to use, 1 or 2\n"
    "  -h, -?     show the usage box on the screen\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "A switch may also start with /, as on DOS (/m, /c2, /?).\n"
    "Settings: ~/.config/tq58/tq58.ini. The command k52 works on the same files\n"
    "without a screen. \"man tq58\" tells more.\n";

// Looks through all the arguments for an exact match, so the option may stand anywhere; with both
// given, the first one wins.
UnixOption unix_option(int argc, const char* const* argv) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return UNIX_HELP;
    if (std::strcmp(argv[i], "--version") == 0) return UNIX_VERSION;
  }
  return UNIX_NONE;
}

const char* usage_notice_text(int n) {
  // The answer points into this one string, so it holds only until the next call that builds a
  // message.
  static std::string text;
  if (n <= 0 || n >= USAGE_MSGS) return usage_text;
  text = std::string(usage_msgs[n]) + "\n\n" + usage_text;
  return text.c_str();
}

namespace {

// The decimal number at the start of s (none gives 0). Digits beyond any
// sensible port number only keep it out of range.
int leading_number(const char* s) {
  // Once n reaches 10000 further digits are skipped, so it cannot overflow: "123456789" gives
  // 12345. Reading stops at the first other character, so "2x" gives 2.
  int n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*s)); ++s)
    if (n < 10000) n = n * 10 + (*s - '0');
  return n;
}

// A leading "/" marks a switch, as on DOS, unless the argument names a data
// file that is there: an absolute path.
bool is_switch(const char* arg) {
  if (arg[0] == '-') return true;
  if (arg[0] != '/') return false;
  // A negative size means no such file. The name is tried as typed and as data_file_name completes
  // it, so "/m" is a switch only while neither exists.
  return platform::file_size(arg) < 0 && platform::file_size(data_file_name(arg)) < 0;
}

}  // namespace

int walk_args(int argc, const char* const* argv, int (*password)()) {
  int file_args = 0;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char* arg = argv[i];
    if (is_switch(arg)) {
      switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
        case 'm':
          // Only -1 refuses the privilege, and a refusal does not end the walk.
          if (password() != -1) privilege = 1;
          break;
        case '?':
        case 'h':
          return USAGE_HELP;
        case 'd':
          if (arg[2] == 'f' || arg[2] == 'F') def_cal = 1;
          break;
        case 'c': {
          // The user counts ports from 1 and com_port from 0: "-c3" stores 2. A missing number
          // reads as 0 and is refused.
          int n = leading_number(arg + 2);
          if (n < 1 || n > 4) return USAGE_BAD_PORT;
          com_port = static_cast<std::int16_t>(n - 1);
          break;
        }
        case 'l': {
          int n = leading_number(arg + 2);
          if (n < 1 || n > 2) return USAGE_BAD_PORT;
          lpt = static_cast<std::int16_t>(n - 1);
          break;
        }
        default:
          return USAGE_BAD_OPTION;
      }
      continue;
    }
    if (++file_args > 1) return USAGE_TWO_FILES;
    // A name that does not fit is refused: cutting it would name another file.
    const std::string name = data_file_name(arg);
    // The name needs room for its terminating zero, so at most CURR_FILE_SIZE - 1 characters fit.
    // The strcpy below relies on this test.
    if (name.size() >= CURR_FILE_SIZE) return USAGE_NAME_TOO_LONG;
    std::strcpy(curr_file, name.c_str());
  }
  return ARGS_OK;
}
