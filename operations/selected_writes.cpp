// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/selected_writes.h"

#include "catalogue/sheet_fill.h"
#include "core/translatable.h"
#include "operations/conditional_write.h"
#include "values/parameter_number.h"

namespace qalt {

// Sends the chosen writes as conditional replays in ascending parameter number and files each
// outcome in `result`; a refusal or a value that differs returns at once, so one run sets at most
// one of `refused` and `changed`. SelectedStopMessage turns that record into text, taking the
// cause from whichever of the two is set and the extent from `written`. Nothing here clears
// `result`, so what an earlier run left in it would be reported again: each run needs a fresh one.
void WriteSelectedValues(DriveLink& link, ValueStore& store, const ChosenWrites& chosen,
                         ConnectionEpoch comparedIn, SelectedWritesResult& result) {
  for (const auto& [number, write] : chosen) {
    const WriteResult done = WriteIfDriveHolds(
        link, store, ConfirmedWrite::Replay(comparedIn, number, write.text, write.expected));
    switch (done.outcome) {
      case WriteOutcome::Written:
        result.written.push_back(number);
        break;
      case WriteOutcome::Refused:
        result.refused = number;
        result.refusedText = write.text;
        return;
      case WriteOutcome::DriveHoldsOther:
        result.changed = number;
        result.expectedText = write.expected;
        // The text the drive gave in the read before the write, which the stop message sets beside
        // the expected one.
        result.changedText = done.driveText;
        return;
    }
  }
}

CoreMessage SelectedStopMessage(const SelectedWritesResult& result) {
  CoreMessage cause;
  std::uint16_t stopped = 0;
  if (result.refused) {
    stopped = *result.refused;
    cause = FormatMessage(
        QALT_TRANSLATABLE("CoreText", "The drive did not confirm the write of %1 (value %2)."),
        {ParameterName(stopped), result.refusedText});
  } else if (result.changed) {
    stopped = *result.changed;
    cause = FormatMessage(QALT_TRANSLATABLE("CoreText",
                                            "%1 was not written: the drive now holds %2, not %3 as "
                                            "the comparison showed."),
                          {ParameterName(stopped), ShownValue(stopped, result.changedText),
                           ShownValue(stopped, result.expectedText)});
  } else {
    return {};
  }
  CoreMessage stop;
  if (result.written.empty()) {
    stop = FormatMessage(
        QALT_TRANSLATABLE("CoreText", "The writes stopped there: no parameter was written."));
  } else {
    std::string written;
    for (const std::uint16_t number : result.written) {
      // With 3 and 10 written and 12 refused, this builds "Pn003, Pn010" and the sentence goes on
      // with Pn012 as the first one not written.
      written += (written.empty() ? "" : ", ") + ParameterName(number);
    }
    // Singular and plural are whole sentences, so a translation need not build one from the other.
    const char* pattern =
        result.written.size() == 1
            ? QALT_TRANSLATABLE("CoreText",
                                "The writes stopped there: %1 was written, %2 and the ones after "
                                "it were not.")
            : QALT_TRANSLATABLE("CoreText",
                                "The writes stopped there: %1 were written, %2 and the ones after "
                                "it were not.");
    stop = FormatMessage(pattern, {written, ParameterName(stopped)});
  }
  // Two sentences, each translated on its own; the join is the language's (no blank in Chinese).
  return FormatMessage(QALT_TRANSLATABLE("CoreText", "%1 %2"), {cause, stop});
}

}  // namespace qalt
