#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace qalt::cli {

// qaltctl show FILE [--sheet N] [--lang en|zh] [--format text|tsv]: the sheets as the main
// window's grid shows them after a refresh, with the values of a parameter file.
ExitCode RunShow(const std::vector<std::string>& args, std::ostream& out);

}  // namespace qalt::cli
