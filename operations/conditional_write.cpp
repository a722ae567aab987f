// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/conditional_write.h"

#include <stdexcept>

#include "parameter_files/parameter_comparison.h"
#include "protocol/drive_link.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt {

// Reads a parameter, compares the reply with the expected text and writes only on a match. The
// store follows each exchange: first it takes the text read, then, after a confirmed write, the
// text written. The read and the write are two exchanges, and the comparison covers only what the
// first one returned.
ConditionalWriteResult WriteIfDriveHolds(DriveLink& link, ValueStore& store, std::uint16_t number,
                                         const std::string& expected, const std::string& text) {
  if (!IsValueText(text)) {
    throw std::invalid_argument("Not a value text to write to " + ParameterName(number) + ": \"" +
                                text + "\"");
  }
  ConditionalWriteResult result;
  result.driveText = link.ReadParameter(number);
  try {
    store.StoreDriveText(number, result.driveText);
  } catch (const ConversionError&) {
    // A garbled reply is stored as it came; it matches no expected value below.
  }
  if (expected.empty() || !SameValueText(result.driveText, expected)) {
    result.outcome = ConditionalWriteOutcome::DriveHoldsOther;
    return result;
  }
  if (link.WriteParameter(number, text) != 0) {
    result.outcome = ConditionalWriteOutcome::Refused;
    return result;
  }
  // Reached only after a confirmed write; a mismatch, a refusal or an exception from the link
  // leaves the pending-write mark as it was.
  store.StoreDriveText(number, text);
  store.MarkWrittenToDrive(number);
  result.outcome = ConditionalWriteOutcome::Written;
  return result;
}

}  // namespace qalt
