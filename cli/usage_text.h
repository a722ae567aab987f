// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qalt::cli {

// The text of qaltctl --help.
std::string UsageText();

}  // namespace qalt::cli
