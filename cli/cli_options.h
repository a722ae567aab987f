#pragma once

#include <string>
#include <vector>

#include "core/option_reader.h"
#include "core/usage_error.h"

namespace qalt::cli {

// Every command throws this for a command line it cannot take; qaltctl exits 2 with its message.
using qalt::UsageError;

struct CliOptions {
  bool help = false;
  bool version = false;
  std::string port;  // empty when not given
  std::string command;
  std::vector<std::string> arguments;
};

// The options that come before the command, each filling its field of `into`.
OptionReader CliOptionReader(CliOptions& into);

// Options, then the command and its own arguments: --port PORT (or --port=PORT), --help
// and --version.
CliOptions ParseCliOptions(const std::vector<std::string>& args);

}  // namespace qalt::cli
