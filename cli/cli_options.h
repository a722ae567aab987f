// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/option_reader.h"
#include "core/usage_error.h"
#include "protocol/drive_link.h"

namespace qalt::cli {

// Every command throws this for a command line it cannot take; qaltctl exits 2 with its message.
using qalt::UsageError;

struct CliOptions {
  bool help = false;
  bool version = false;
  // The drives' ports in the order given, each once; empty when none was given.
  std::vector<std::string> ports;
  bool json = false;
  // How long the link waits for each reply; longer for a drive far away on a network.
  std::chrono::milliseconds replyTimeout = kShortestReplyTimeout;
  std::string command;
  std::vector<std::string> arguments;
};

// The options that come before the command, each filling its field of `into`.
OptionReader CliOptionReader(CliOptions& into);

// Options, then the command and its own arguments: --port PORT (or --port=PORT, as often as there
// are drives), --ports-from FILE, --reply-timeout MS, --json, --help and --version. A port named
// twice is a usage error.
CliOptions ParseCliOptions(const std::vector<std::string>& args);

}  // namespace qalt::cli
