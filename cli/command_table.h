// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/prepared_command.h"

namespace qalt::cli {

// One line of the commands' help: a synopsis and what it does, its lines separated by '\n'.
struct CommandHelp {
  std::string synopsis;
  std::string text;
};

// A command of qaltctl: how --help shows it, whether it talks to a drive, and how it is prepared.
struct CommandEntry {
  std::string_view name;
  std::vector<CommandHelp> help;
  // Whether these arguments need a drive, and so --port: show FILE and diff FILE1 FILE2 do not.
  bool (*needsPort)(const std::vector<std::string>& args);
  // The usage error when a port is needed and none was given.
  std::string portMissing;
  // Checks the arguments and makes the command; called once a needed port was given.
  PreparedCommand (*prepare)(const CliOptions& options);
};

// Every command, in the order --help lists them.
std::vector<CommandEntry> CommandTable();

// The command a command line names, found in the table. Throws UsageError for a command line that
// cannot run: no port for a command that needs a drive, an unknown command, arguments the command
// cannot take, monitor on several ports, or save on several ports without {port} in its file name.
PreparedCommand PrepareCommand(const CliOptions& options);

// The "Commands:" section of --help: each synopsis two spaces in, its text from `textColumn` on,
// or on the next line when the synopsis reaches that far.
std::string CommandsHelp(std::size_t textColumn);

}  // namespace qalt::cli
