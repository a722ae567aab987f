// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace qalt {

// The program's version, as the top CMakeLists.txt's project(... VERSION ...) gives it: the one
// place it is written.
inline constexpr std::string_view kProgramVersion = QALT_VERSION;

// What `program --version` prints: "qaltctl (QALT/B Setup) 1.06" and a line end. The last word is
// the version, as manual page generators expect.
inline std::string VersionLine(std::string_view program) {
  return std::string(program) + " (QALT/B Setup) " + std::string(kProgramVersion) + "\n";
}

}  // namespace qalt
