#pragma once

#include <string>

namespace qalt::cli {

// The text of qaltctl --help.
std::string UsageText();

}  // namespace qalt::cli
