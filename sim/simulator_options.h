// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/usage_error.h"
#include "sim/fault_plan.h"

namespace qalt {

// What the qalt-drive-sim command line asks for.
struct SimulatorOptions {
  std::string modelText = "0071";
  bool paceAtWireRate = true;
  std::optional<std::string> valuesFile;
  // Where every received frame is logged, one line each.
  std::optional<std::string> logFile;
  FaultPlan faults;
  bool showHelp = false;
  bool showVersion = false;
};

// Reads the arguments after the program name. Throws UsageError.
SimulatorOptions ParseSimulatorOptions(const std::vector<std::string>& arguments);

// The text --help prints.
std::string SimulatorUsage();

}  // namespace qalt
