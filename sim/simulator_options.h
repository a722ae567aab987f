#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
};

// A command line that cannot be followed; the message is one line for the user.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws UsageError.
SimulatorOptions ParseSimulatorOptions(const std::vector<std::string>& arguments);

// The text --help prints.
std::string SimulatorUsage();

}  // namespace qalt
