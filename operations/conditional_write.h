// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace qalt {

class DriveLink;
class ValueStore;

enum class ConditionalWriteOutcome {
  // The drive held the expected value and confirmed the write.
  Written,
  // The drive held the expected value but did not confirm the write (a reply that does not
  // confirm it, or none in time): it may or may not hold the new text.
  Refused,
  // The drive holds another value than the expected one: nothing was sent.
  DriveHoldsOther,
};

struct ConditionalWriteResult {
  ConditionalWriteOutcome outcome = ConditionalWriteOutcome::Refused;
  // The value text the drive reported in the read before the write, as it came.
  std::string driveText;
};

// Changes one parameter on the drive only from the value the user saw it hold, so that a write
// worked out from an earlier reading never overwrites a value the drive took meanwhile (from its
// keypad, another program, a restart, or another drive on the same port).
//
// Reads `number` first, through the link, and stores the reply in `store` as the drive's text,
// as any read does (its signed number decoded when the reply is one). Only if that text names the
// same drive word as `expected` (SameValueText: four hexadecimal digits compare by value,
// whatever their case) is `text` written; a confirmed write is stored as the drive's text and
// clears the parameter's pending-write mark. A refused write leaves the text that was read.
//
// `text` must be a value text of four hexadecimal digits: anything else, "None" included, throws
// std::invalid_argument before any exchange. An empty `expected` matches nothing the drive
// sends. The link must be in parameter mode, or the read would ask for a monitor item. What the
// link throws (DriveNotRespondingError, ExchangeCancelled) goes through; a text read before it
// stays stored.
ConditionalWriteResult WriteIfDriveHolds(DriveLink& link, ValueStore& store, std::uint16_t number,
                                         const std::string& expected, const std::string& text);

}  // namespace qalt
