// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace qalt {

// What qalt's command line asks for before any window exists. Only --help (-h) and --version are
// the program's own; every other argument is left to Qt (-platform NAME, -style NAME, ...).
enum class StartRequest { kRunProgram, kShowHelp, kShowVersion };

// Reads the arguments after the program name; a lone "--" ends what is read.
StartRequest ReadStartRequest(const std::vector<std::string>& arguments);

// The text `qalt --help` prints.
std::string QaltUsage();

}  // namespace qalt
