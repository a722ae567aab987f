#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/drive_connection.h"
#include "cli/exit_codes.h"

namespace qalt::cli {

// save FILE: reads the drive's 311 parameters and writes them as File > Save does, under the same
// name rule, replacing the file only once the whole new one is written.
ExitCode RunSave(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err);

// load FILE: checks the whole file, then writes its parameters as File > Open does. A write the
// drive does not confirm stops the run and exits 1.
ExitCode RunLoad(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err);

// diff FILE (with --port): the parameters load would write whose value on the drive differs.
// diff FILE1 FILE2: the same parameters compared between two files, without a drive.
// Exits 1 when any differ.
ExitCode RunDiff(const CliOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qalt::cli
