// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "protocol/drive_link.h"
#include "values/value_store.h"

namespace qalt {

struct WriteBackResult {
  // The write the drive did not confirm; it and every later mark of the sheet stay.
  std::optional<std::uint16_t> refused;
  // Entries left from before whose parameter the drive no longer held as when they were made:
  // nothing was sent, the drive's value is stored and their marks are dropped.
  std::vector<std::uint16_t> dropped;
};

// Writes every marked parameter of the sheet to the drive in ascending order, each over the
// connection its entry was made in, clearing each mark the drive accepts. The entries the user
// confirmed just now (`confirmedNow`) are written as they are; any other mark is an entry left
// from before (a refused write, an entry whose write-back did not run) and is written only while
// the drive still holds the value the user saw when making it. Stops at the first write the drive
// does not accept.
WriteBackResult WriteBack(DriveLink& link, ValueStore& store, std::uint16_t sheet,
                          const std::set<std::uint16_t>& confirmedNow);

}  // namespace qalt
