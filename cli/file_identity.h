// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qalt::cli {

// A path made absolute, with "." and ".." and the symbolic links of the part that exists resolved:
// two names of one file or device give one identity. The path as given when that fails.
std::string FileIdentity(const std::string& path);

}  // namespace qalt::cli
