// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "cli/drive_command.h"

namespace qalt::cli {

// monitor [--page NAME] [--count N] [--interval MS] [--csv] [--no-reconnect]: polls a monitor
// page, named by its caption in lower case, as the program's timer does and prints one line per
// tick, until --count ticks.
// A lost port, or a drive that stops answering, is reopened once a second unless --no-reconnect.
DriveCommand PrepareMonitor(const std::vector<std::string>& args);

// The options of monitor as its usage line shows them.
std::string MonitorSynopsis();

}  // namespace qalt::cli
