// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/selected_writes.h"

#include "catalogue/sheet_fill.h"
#include "operations/conditional_write.h"
#include "values/parameter_number.h"

namespace qalt {

void WriteSelectedValues(DriveLink& link, ValueStore& store, const ChosenWrites& chosen,
                         SelectedWritesResult& result) {
  for (const auto& [number, write] : chosen) {
    const ConditionalWriteResult done =
        WriteIfDriveHolds(link, store, number, write.expected, write.text);
    switch (done.outcome) {
      case ConditionalWriteOutcome::Written:
        result.written.push_back(number);
        break;
      case ConditionalWriteOutcome::Refused:
        result.refused = number;
        result.refusedText = write.text;
        return;
      case ConditionalWriteOutcome::DriveHoldsOther:
        result.changed = number;
        result.expectedText = write.expected;
        result.changedText = done.driveText;
        return;
    }
  }
}

std::string SelectedStopMessage(const SelectedWritesResult& result) {
  std::string message;
  std::uint16_t stopped = 0;
  if (result.refused) {
    stopped = *result.refused;
    message = "The drive did not confirm the write of " + ParameterName(stopped) + " (value " +
              result.refusedText + ").";
  } else if (result.changed) {
    stopped = *result.changed;
    message = ParameterName(stopped) + " was not written: the drive now holds " +
              ShownValue(stopped, result.changedText) + ", not " +
              ShownValue(stopped, result.expectedText) + " as the comparison showed.";
  } else {
    return {};
  }
  const std::string name = ParameterName(stopped);
  message += " The writes stopped there: ";
  if (result.written.empty()) return message + "no parameter was written.";
  std::string written;
  for (const std::uint16_t number : result.written) {
    written += (written.empty() ? "" : ", ") + ParameterName(number);
  }
  return message + written + (result.written.size() == 1 ? " was" : " were") + " written, " + name +
         " and the ones after it were not.";
}

}  // namespace qalt
