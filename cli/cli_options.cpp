#include "cli/cli_options.h"

namespace qalt::cli {

OptionReader CliOptionReader(CliOptions& into) {
  OptionReader reader;
  reader
      .Value("--port", "PORT",
             "the drive's serial line: a COM number (3), a port name (ttyUSB0, COM3), a device "
             "path (/dev/pts/5), or \"demo\" for the built-in simulated drive",
             [&into](const std::string& port) { into.port = port; })
      .Flag("--help", "show this text", [&into] { into.help = true; })
      .AlsoSpelled("-h")
      .Flag("--version", "print the version", [&into] { into.version = true; });
  return reader;
}

CliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  // Whatever follows the command is the command's own, options included.
  std::vector<std::string> rest = CliOptionReader(options).Read(args, Positionals::kEndOptions);
  if (options.help || options.version) return options;
  if (rest.empty()) throw UsageError("no command given");
  options.command = rest.front();
  options.arguments.assign(rest.begin() + 1, rest.end());
  return options;
}

}  // namespace qalt::cli
