// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/connection_epoch.h"
#include "core/core_message.h"
#include "parameter_files/parameter_comparison.h"

namespace qalt {

class DriveLink;
class ValueStore;

// A write the user chose beside a comparison: the value text the comparison showed the drive
// holding, and the one to write in its place.
struct ChosenWrite {
  std::string expected;
  std::string text;
};
// By parameter number, in ascending order.
using ChosenWrites = std::map<std::uint16_t, ChosenWrite>;

struct SelectedWritesResult {
  // The parameters the drive confirmed, in the order written.
  std::vector<std::uint16_t> written;
  // The write the drive did not confirm; nothing after it was sent.
  std::optional<std::uint16_t> refused;
  std::string refusedText;
  // The parameter the drive no longer held as the comparison showed it; nothing was written to
  // it or after it. `expectedText` is the comparison's value text, `changedText` the drive's now.
  std::optional<std::uint16_t> changed;
  std::string expectedText;
  std::string changedText;
};

// Writes the chosen value texts to the drive one parameter at a time, in ascending order of
// number, each only over the connection the comparison was made in (`comparedIn`) and only while
// the drive still holds the value the comparison showed (WriteIfDriveHolds). Stops at the first
// write the drive does not confirm and at the first parameter the drive changed meanwhile. What the
// drive reported or accepted is stored as the drive's, so the store and a sheet filled from it show
// what the drive holds. The link must be in parameter mode. `result` fills as the writes go, so an
// exchange that throws leaves what was written in it.
void WriteSelectedValues(DriveLink& link, ValueStore& store, const ChosenWrites& chosen,
                         ConnectionEpoch comparedIn, SelectedWritesResult& result);

// What the user is told when the writes stopped early: which parameter and why (for a changed
// value, both values as the parameter's sheet shows them), and which of the chosen ones were and
// were not written. Empty when the writes ran to their end.
CoreMessage SelectedStopMessage(const SelectedWritesResult& result);

}  // namespace qalt
