// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qalt::cli {

// The --port that asks qaltctl to find the drive itself.
inline constexpr std::string_view kAutoPort = "auto";

// No port the system reports answered as a drive.
class NoDriveFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The ports to run on: `ports` as given, or, when it is "auto", the one port of those the system
// reports (and QALT_EXTRA_PORTS names) whose drive answers the probe and the reads of Pn000 and
// Pn901, all probed at once; network ports (tcp://, rfc2217://) are never probed. Says on `err`
// which port that is. Throws NoDriveFoundError when none answers and UsageError when several do, or
// when "auto" comes with other ports; either way every port is listed on `err` first with what it
// said. Writes nothing to any drive.
std::vector<std::string> ResolveAutoPort(const std::vector<std::string>& ports, std::ostream& err);

}  // namespace qalt::cli
