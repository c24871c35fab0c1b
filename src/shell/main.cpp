// The program entry: settings and configuration, the terminal, the command
// line, then the main screen until the user quits.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/help.h"
#include "platform/screen_terminal.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "shell/cmdline.h"
#include "shell/config.h"
#include "shell/reset.h"
#include "shell/tq58.h"
#include "state/about.h"
#include "state/settings.h"
#include "ui/colors.h"
#include "ui/toolkit/zscreen.h"

namespace {

std::string start_dir;
std::unique_ptr<platform::Terminal> term;

// Puts the terminal back and returns to the directory the program started
// in, whatever directories the file dialog visited. Safe to call twice.
void leave() {
  if (term) {
    std::unique_ptr<platform::Terminal> t = std::move(term);
    t->shutdown();
    platform::set_terminal(nullptr);
  }
  if (!start_dir.empty()) platform::set_current_dir(start_dir);
}

[[noreturn]] void usage(int n) {
  show_usage(n);
  leave();
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  switch (unix_option(argc, argv)) {
    case UNIX_HELP:
      std::fputs(help_text, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case UNIX_VERSION:
      std::printf("tq58 %s\n%s", VERSION, licence_notice);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case UNIX_NONE:
      break;
  }
  // Every layer's state as at program load, in order (the colour sets and
  // the list editors' lines among them).
  reset_program_state();
  start_dir = platform::current_dir();
  if (!platform::stdin_is_terminal()) {
    std::fprintf(stderr, "tq58: standard input is not a terminal; run tq58 in a terminal window\n");
    return 2;
  }
  const SettingsProblems problems = load_settings();
  // TQ58.CFG is written only for a command line that was accepted.
  const bool config_there = load_config();
  term = platform::open_screen_terminal();
  if (!term) return 2;  // the reason is on standard error already
  platform::set_terminal(term.get());
  std::atexit(leave);
  Help help("TQ58", menu3_atr);

  show_settings_problems(problems);
  // The password prompt, if any, starts at the top left of the console.
  scr::move(0, 0);
  int n = walk_args(argc, argv, get_password);
  if (n != ARGS_OK) usage(n);
  if (!config_there) write_config();
  while (tq58() != 1) {
  }
  leave();
  return 0;
}
