// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/prepared_command.h"

#include "cli/command_table.h"

namespace qalt::cli {
namespace {

void RequirePort(const CliOptions& options, const std::string& portMissing) {
  if (options.ports.empty()) throw UsageError(portMissing);
}

}  // namespace

PreparedCommand PrepareCommand(const CliOptions& options) {
  const std::string& name = options.command;
  const std::string portMissing = name + " needs --port PORT";
  for (const CommandEntry& command : CommandTable()) {
    if (command.name != name) continue;
    if (command.needsPort(options.arguments)) {
      RequirePort(options, command.portMissing.empty() ? portMissing : command.portMissing);
    }
    return command.prepare(options);
  }
  // A name that is no command is taken for one that talks to a drive: the port comes first.
  RequirePort(options, portMissing);
  throw UsageError("unknown command " + name);
}

}  // namespace qalt::cli
