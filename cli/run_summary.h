// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/run_board.h"

namespace qalt::cli {

// "6.6 s": a port's time with "." as the decimal point whatever the locale.
std::string SecondsText(double seconds);

// The most serious exit code of all ports: 0 < 1 < 2 < 3 < 130.
ExitCode WorstExitCode(const std::vector<PortStatus>& ports);

// One row per port: port, drive model (Pn000), result, time.
void PrintSummary(const std::vector<PortStatus>& ports, std::ostream& out);

// The same as a JSON object for line control software: the command, the exit code, and per port
// its model, result, exit code, seconds, and the lines it printed.
std::string SummaryJson(const std::string& command, const std::vector<PortStatus>& ports);

}  // namespace qalt::cli
