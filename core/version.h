#pragma once

#include <string_view>

namespace qalt {

// The program's version, as the top CMakeLists.txt's project(... VERSION ...) gives it: the one
// place it is written.
inline constexpr std::string_view kProgramVersion = QALT_VERSION;

}  // namespace qalt
