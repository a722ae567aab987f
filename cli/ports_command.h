// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace qalt::cli {

// ports [--json]: the serial ports the system reports, one "name — description (maker)" a line
// (an adapter named by its /dev/serial/by-id link, its kernel device in brackets), or as a JSON
// array of objects with "name", "description", "manufacturer", "device" (the kernel's device),
// "byId" (the link, empty for none), "vendorId", "productId" and "serialNumber".
// Says so on `err` when there is none. `json` is qaltctl's own --json.
ExitCode RunPorts(const std::vector<std::string>& args, bool json, std::ostream& out,
                  std::ostream& err);

}  // namespace qalt::cli
