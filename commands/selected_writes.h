#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/parameter_comparison.h"

namespace qalt {

class DriveLink;
class ValueStore;

struct SelectedWritesResult {
  // The parameters the drive confirmed, in the order written.
  std::vector<std::uint16_t> written;
  // The write the drive did not confirm; nothing after it was sent.
  std::optional<std::uint16_t> refused;
  std::string refusedText;
};

// Writes the chosen value texts to the drive one parameter at a time, in ascending order of
// number, stopping at the first write the drive does not confirm. Each text the drive accepts is
// stored as the drive's, so the store and a sheet filled from it show what the drive holds.
// `result` fills as the writes go, so an exchange that throws leaves what was written in it.
void WriteSelectedValues(DriveLink& link, ValueStore& store, const ValueTexts& chosen,
                         SelectedWritesResult& result);

// What the user is told when the writes stopped at a refusal: which parameter, and which of the
// chosen ones were and were not written.
std::string SelectedRefusalMessage(const SelectedWritesResult& result);

}  // namespace qalt
