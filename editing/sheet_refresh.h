// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "protocol/drive_link.h"
#include "values/value_store.h"

namespace qalt {

// Pn904 first, for every sheet; then, for sheet 0 to 9, the run-time limits of sheets 3, 4 and 7
// from it and every slot of the sheet in ascending order (sheet 8 has none to read), with its
// digit group and signed reading. A Pn904 that is not a number ends the refresh of sheets 3, 4
// and 7 with ConversionError before their own reads; "None" leaves their limits as they were.
void RefreshParameterSheet(DriveLink& link, ValueStore& store, std::uint16_t sheet);

// Sets the run-time limits of sheet 3, 4 or 7 from the Pn904 the store holds; other sheets have
// none. "None" leaves them as they were; any other text that is not a number raises
// ConversionError.
void ApplyMaxSpeedLimits(ValueStore& store, std::uint16_t sheet);

}  // namespace qalt
