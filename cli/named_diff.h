#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/exit_codes.h"

namespace qalt::cli {

// Whether a diff asks for names: --names among its arguments.
bool WantsNamedDiff(const std::vector<std::string>& args);

// diff FILE --names (with --port) and diff FILE1 FILE2 --names: the comparison of the window's
// File > Compare with File..., each differing parameter's line followed by its description and
// both values as its sheet shows them. --lang en|zh picks the description's language.
ExitCode RunNamedDiff(const CliOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qalt::cli
