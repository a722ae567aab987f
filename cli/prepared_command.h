// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <ostream>

#include "cli/cli_options.h"
#include "cli/drive_command.h"

namespace qalt::cli {

// The command a command line names, its arguments checked before anything talks to a drive.
struct PreparedCommand {
  // Set for what needs no drive (ports, show FILE, diff FILE1 FILE2), which ignores --port.
  std::function<ExitCode(std::ostream& out, std::ostream& err)> withoutDrive;
  // Otherwise: what runs on each drive.
  DriveCommand onDrive;
};

}  // namespace qalt::cli
