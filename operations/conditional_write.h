// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/confirmed_write.h"

namespace qalt {

class DriveLink;
class ValueStore;

// Changes one parameter on the drive only from the value the user saw it hold, so that a write
// worked out from an earlier reading never overwrites a value the drive took meanwhile (from its
// keypad, another program, a restart, or another drive on the same port).
//
// `replay` must carry the value seen (ConfirmedWrite::Replay): the link reads the parameter first
// and writes only if the drive holds the same drive word (SameValueText). The text read is
// stored in `store` as the drive's, as any read does (its signed number decoded when the reply is
// one); a confirmed write is stored as the drive's text and clears the parameter's pending-write
// mark. A refused write leaves the text that was read.
//
// The value written must be a value text of four hexadecimal digits: anything else, "None"
// included, and a write without a seen value, throw std::invalid_argument before any exchange.
// An empty seen value matches nothing the drive sends. What the link throws
// (StaleConnectionError, DriveNotRespondingError, ExchangeCancelled) goes through.
WriteResult WriteIfDriveHolds(DriveLink& link, ValueStore& store, const ConfirmedWrite& replay);

}  // namespace qalt
