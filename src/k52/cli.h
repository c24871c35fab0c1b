// The command line of k52: its subcommands, their arguments and help texts,
// defined once for parsing, for --help and for the shell completion.
#pragma once

#include <functional>
#include <string>

#include "k52/commands.h"

namespace CLI {
class App;
}

namespace k52 {

// Defines every subcommand on app; the one the command line chooses puts
// its work into `run`.
void define_commands(CLI::App& app, Args& args, std::function<int()>& run);

// A bash completion script for the commands defined on app.
std::string bash_completion(const CLI::App& app);

}  // namespace k52
