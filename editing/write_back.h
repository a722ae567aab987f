// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/drive_link.h"
#include "values/value_store.h"

namespace qalt {

// Writes every marked parameter of the sheet to the drive in ascending order, clearing each mark
// the drive accepts. Stops at the first write the drive does not accept and returns that
// parameter; it and every later one keep their marks.
std::optional<std::uint16_t> WriteBack(DriveLink& link, ValueStore& store, std::uint16_t sheet);

}  // namespace qalt
