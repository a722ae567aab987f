#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/exit_codes.h"

namespace qalt::cli {

// qaltctl show [FILE] [--sheet N] [--lang en|zh] [--format text|tsv]: the sheets as the main
// window's grid shows them after a refresh, with the values of a parameter file, or else read
// from the drive at --port.
ExitCode RunShow(const CliOptions& options, std::ostream& out);

}  // namespace qalt::cli
