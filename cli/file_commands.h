// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/drive_command.h"

namespace qalt::cli {

// save FILE: reads the drive's 311 parameters and writes them as File > Save does, under the same
// name rule, replacing the file only once the whole new one is written. {port} and {model} in
// FILE name each drive's own file; on several ports FILE must hold {port}, and no file is written
// by two drives.
DriveCommand PrepareSave(const std::vector<std::string>& args, std::size_t portCount);

// The option of load that uploads a file whose values lie outside the limits that follow Pn904.
inline constexpr std::string_view kAcceptOutsideLimitsOption = "--accept-outside-limits";

// load [--accept-outside-limits] FILE: checks the whole file at once, then writes its parameters
// as File > Open does. A write the drive does not confirm stops the run and exits 1. When the
// drive would then hold values outside the limits its Pn904 sets (the file's values over the
// drive's), nothing is written and it exits 1, unless the option accepts them; either way they
// are listed on standard error.
DriveCommand PrepareLoad(const std::vector<std::string>& args);

// diff FILE: the parameters load would write whose value on the drive differs. Exits 1 when any
// differ.
DriveCommand PrepareDiff(const std::vector<std::string>& args);

// diff FILE1 FILE2: the same parameters compared between two files, without a drive.
ExitCode RunDiffFiles(const std::string& firstFile, const std::string& secondFile,
                      std::ostream& out);

}  // namespace qalt::cli
