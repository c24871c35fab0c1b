// k52: the radio's settings from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>

#include "k52/cli.h"
#include "k52/session.h"
#include "platform/system.h"
#include "state/about.h"

// Memory running out (a large YAML file takes many times its size to read),
// or whatever else a command could not foresee, ends k52 with the cause
// said, not with an abort.
int main(int argc, char** argv) try {
  // Under a file-size limit a write fails with its cause and the temporary
  // file goes, rather than the signal ending k52 without a word.
  platform::writes_fail_past_size_limit();
  CLI::App app("k52", "k52");
  k52::Args args;
  std::function<int()> run;
  k52::define_commands(app, args, run);
  // --version after a command too, as after the program's name.
  // CLI11 ends what it prints with a line end of its own.
  std::string version = std::string("k52 ") + TQ58_VERSION + "\n" + licence_notice;
  version.pop_back();
  const char* version_help = "Print the version of k52 and exit";
  app.set_version_flag("--version", version, version_help);
  for (CLI::App* sub : app.get_subcommands({})) sub->set_version_flag("--version", version, version_help);
  // A word where the command goes that names none: said with the commands
  // there are (the parser would only ask for a command).
  if (argc > 1 && argv[1][0] != '-') {
    std::string names;
    bool known = false;
    for (const CLI::App* sub : app.get_subcommands({})) {
      names += (names.empty() ? "" : ", ") + sub->get_name();
      known = known || sub->check_name(argv[1]);
    }
    if (!known) {
      k52::error(std::string("unknown command \"") + argv[1] + "\"; the commands are " + names);
      return k52::EXIT_USAGE;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    k52::error(std::string(e.what()) + " (k52 --help tells how)");
    return k52::EXIT_USAGE;
  }
  if (!run) return k52::EXIT_USAGE;
  const int status = run();
  // What went to standard output has to have arrived (a full disk, a pipe
  // closed early): otherwise that is the failure.
  return status == k52::EXIT_OK ? k52::stdout_written() : status;
} catch (const std::bad_alloc&) {
  k52::error("out of memory");
  return k52::EXIT_FAILED;
} catch (const std::exception& e) {
  k52::error(e.what());
  return k52::EXIT_FAILED;
}
