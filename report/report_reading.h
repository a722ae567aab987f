// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace qalt {

class DriveLink;
class ValueStore;

// Reads into the store what a report of the drive shows: Pn000, which names the model, Pn901,
// Pn904 with the run-time limits it sets, and every slot of each sheet the model shows, one
// exchange at a time. A garbled reply is stored as it came, for the report to show as such, and
// does not end the read. `progress` gets 0 to 100 after each sheet. Returns the model code.
std::uint16_t ReadReportValues(DriveLink& link, ValueStore& store,
                               const std::function<void(int position)>& progress);

}  // namespace qalt
