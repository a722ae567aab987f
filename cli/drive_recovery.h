// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/drive_connection.h"
#include "core/clock.h"

namespace qalt::cli {

// Once a second reopens the port of a drive that was lost (the port went away, or the drive stopped
// answering) and probes it as the Connect dialog does, until the drive answers (true) or
// `giveUpAt` passes (false). Says on `err` that the drive was lost, and then how long it was away.
// Sends nothing but probes.
bool AwaitDriveBack(DriveConnection& session, const std::string& lostReason,
                    std::optional<Clock::TimePoint> giveUpAt, std::ostream& err);

}  // namespace qalt::cli
