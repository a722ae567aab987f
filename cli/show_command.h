// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/drive_command.h"

namespace qalt {
class ValueStore;
}

namespace qalt::cli {

// qaltctl show [FILE] [--sheet N] [--lang en|zh] [--format text|tsv]: the sheets as the main
// window's grid shows them after a refresh, with the values of a parameter file, or else read
// from the drive.

// The run-time limits a refresh of sheets 3, 4 and 7 would set from the Pn904 of a file's
// values; the store derived the rest as it took the file's texts.
void ApplyLimitsAsARefreshWould(ValueStore& store);

// Whether the arguments name no file, so that the sheets come from a drive.
bool ShowNeedsDrive(const std::vector<std::string>& args);
// The sheets with the values of the file the arguments name.
ExitCode RunShowFile(const std::vector<std::string>& args, std::ostream& out);
// The sheets read from the drive.
DriveCommand PrepareShow(const std::vector<std::string>& args);

}  // namespace qalt::cli
