// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/conditional_write.h"

#include <stdexcept>

#include "protocol/drive_link.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt {

// Writes a parameter through the link and brings the store in line with the outcome. A request
// with an unusable text or no seen value throws before anything is sent, and an exception from the
// link leaves the store untouched.
WriteResult WriteIfDriveHolds(DriveLink& link, ValueStore& store, const ConfirmedWrite& replay) {
  const std::uint16_t number = replay.Number();
  if (!IsValueText(replay.ValueText())) {
    throw std::invalid_argument("Not a value text to write to " + ParameterName(number) + ": \"" +
                                replay.ValueText() + "\"");
  }
  if (!replay.Seen()) {
    throw std::invalid_argument("A write to " + ParameterName(number) +
                                " that names no value seen on the drive");
  }
  const WriteResult result = link.WriteParameter(replay);
  try {
    store.StoreDriveText(number, result.driveText);
  } catch (const ConversionError&) {
    // A garbled reply is stored as it came; it matched no value seen.
  }
  if (result.outcome == WriteOutcome::Written) {
    // Comes after the drive's own text was stored, so the written text is the one that stays;
    // other outcomes leave the drive's.
    store.StoreDriveText(number, replay.ValueText());
    store.MarkWrittenToDrive(number);
  }
  return result;
}

}  // namespace qalt
