// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace qalt::cli {

// set FILE PnNNN VALUE: VALUE as typed into the grid, checked by the grid's rule with the limits
// of the file's own Pn904, then written into the file, which is replaced only once the whole new
// one is written, in the form Save gives it. Out of range exits 1 and leaves the file as it was.
ExitCode RunSetFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether set's arguments name a drive's parameter (PnNNN VALUE) rather than a file's.
bool SetNeedsDrive(const std::vector<std::string>& args);

}  // namespace qalt::cli
