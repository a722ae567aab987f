#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/drive_connection.h"
#include "cli/exit_codes.h"

namespace qalt::cli {

// monitor [--page motor|pulse|advance] [--count N] [--interval MS] [--csv]: polls a monitor
// page as the program's timer does and prints one line per tick, until --count ticks.
ExitCode RunMonitor(DriveConnection& session, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);

// The options of monitor as its usage line shows them.
std::string MonitorSynopsis();

}  // namespace qalt::cli
