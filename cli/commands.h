// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "cli/drive_command.h"

namespace qalt::cli {

// Each checks its arguments (throwing UsageError) before anything talks to a drive, and returns
// the command that then connects and does its work. Results go to `out`, complaints to `err`.
DriveCommand PrepareProbe(const std::vector<std::string>& args);
DriveCommand PrepareRead(const std::vector<std::string>& args);
DriveCommand PrepareWrite(const std::vector<std::string>& args);
// set PnNNN VALUE: VALUE as typed into the grid, checked by the grid's own rule, then written.
DriveCommand PrepareSet(const std::vector<std::string>& args);

}  // namespace qalt::cli
