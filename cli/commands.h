#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/drive_connection.h"
#include "cli/exit_codes.h"

namespace qalt::cli {

// Each command checks its arguments (throwing UsageError) before it talks to the drive, then
// connects and does its work. Results go to `out`, complaints to `err`.
ExitCode RunProbe(DriveConnection& session, const std::vector<std::string>& args,
                  std::ostream& out);
ExitCode RunRead(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out);
ExitCode RunWrite(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err);
// set PnNNN VALUE: VALUE as typed into the grid, checked by the grid's own rule, then written.
ExitCode RunSet(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err);

}  // namespace qalt::cli
