// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/drive_command.h"

namespace qalt::cli {

// qaltctl show [FILE] [--sheet N] [--lang en|zh] [--format text|tsv]: the sheets as the main
// window's grid shows them after a refresh, with the values of a parameter file, or else read
// from the drive.

// Whether the arguments name no file, so that the sheets come from a drive.
bool ShowNeedsDrive(const std::vector<std::string>& args);
// The sheets with the values of the file the arguments name.
ExitCode RunShowFile(const std::vector<std::string>& args, std::ostream& out);
// The sheets read from the drive.
DriveCommand PrepareShow(const std::vector<std::string>& args);

}  // namespace qalt::cli
