// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/drive_command.h"
#include "cli/exit_codes.h"

namespace qalt::cli {

// Whether a diff asks for names: --names among its arguments.
bool WantsNamedDiff(const std::vector<std::string>& args);

// Whether a diff's arguments choose a language (--lang), which only --names uses.
bool ChoosesLanguage(const std::vector<std::string>& args);

// How many files a diff with --names names.
std::size_t NamedDiffFileCount(const std::vector<std::string>& args);

// diff FILE --names (with --port) and diff FILE1 FILE2 --names: the comparison of the window's
// File > Compare with File..., each differing parameter's line followed by its description and
// both values as its sheet shows them. --lang en|zh picks the description's language; without
// it, the language the window speaks (the one last chosen in it, else the system locale's).
DriveCommand PrepareNamedDiff(const std::vector<std::string>& args);
ExitCode RunNamedDiffFiles(const std::vector<std::string>& args, std::ostream& out);

}  // namespace qalt::cli
