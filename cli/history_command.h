#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace qalt::cli {

// history [--since TIME] [--csv]: the journal of writes that the program and qaltctl keep,
// oldest first, from TIME on (ISO 8601, e.g. 2026-12-15 or 2026-12-15T08:00+01:00).
ExitCode RunHistory(const std::vector<std::string>& args, const std::string& journalPath,
                    std::ostream& out, std::ostream& err);

// The options of history, for the help.
std::string HistorySynopsis();

}  // namespace qalt::cli
