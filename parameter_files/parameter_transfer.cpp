// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/parameter_transfer.h"

#include "parameter_files/transfer_table.h"
#include "protocol/drive_link.h"
#include "protocol/serial_backend.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt {

// The read range of sheet 8 has a count of 0, so its row makes no exchange.
void ReadAllParameters(DriveLink& link, ValueStore& store, const ProgressStep& step) {
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.read)) {
      // The texts go into a file: one that is not a number (a garbled reply) is refused there,
      // with its parameter named, so the read keeps the signed number rather than stop.
      store.StoreDriveText(number, link.ReadParameter(number), SignedReading::Keep);
    }
    // `step` may be empty, and calling an empty std::function would throw. The position is
    // reported only after the last parameter of the row is stored.
    if (row.progress && step) step(*row.progress);
  }
}

UploadResult UploadParameters(DriveLink& link, ValueStore& store,
                              const std::set<std::uint16_t>& fileNumbers, ConnectionEpoch decidedIn,
                              const ProgressStep& step) {
  UploadResult result;
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.upload)) {
      const std::string& text = store.Text(number);
      // Only what the file gives goes out: a value the user did not choose for this drive, even
      // one read from it before, is not written, and the drive keeps its own. An empty text
      // would make a malformed frame.
      if (text.empty() || fileNumbers.count(number) == 0) {
        ++result.skipped;
        continue;
      }
      const ConfirmedWrite write = ConfirmedWrite::Entry(decidedIn, number, text);
      WriteOutcome outcome = WriteOutcome::Refused;
      try {
        outcome = link.WriteParameter(write).outcome;
      } catch (const ExchangeCancelled&) {
        result.cancelled = true;
        return result;
      } catch (const SerialPortError& lost) {
        // The drive may already hold part of the file: whoever sees the loss must see that too.
        throw SerialPortError(FormatMessage(
            QALT_TRANSLATABLE(
                "CoreText", "%1. %2 The write of %3 was under way and may have reached the drive."),
            {lost.Message(), StoppedUploadText(result), ParameterName(number)}));
      }
      if (outcome == WriteOutcome::Refused) {
        result.refused = number;
        result.refusedText = text;
        return result;
      }
      if (text == kMissingValue) {
        ++result.notSent;
      } else {
        store.MarkWrittenToDrive(number);
        ++result.written;
        result.lastWritten = number;
      }
    }
    if (row.progress && step) step(*row.progress);
  }
  return result;
}

CoreMessage RefusalMessage(const UploadResult& result) {
  // An empty message for an upload without a refusal lets callers ask without testing first.
  if (!result.refused) return {};
  return FormatMessage(
      QALT_TRANSLATABLE("CoreText",
                        "The drive did not confirm the write of %1 (value %2). The upload stopped "
                        "there: the parameters before %1 were written, %1 and the ones after it "
                        "were not."),
      {ParameterName(*result.refused), result.refusedText});
}

CoreMessage StoppedUploadText(const UploadResult& result) {
  // Testing `lastWritten` covers a count of 0 and also guards the dereference at the end.
  if (!result.lastWritten) {
    return FormatMessage(
        QALT_TRANSLATABLE("CoreText", "The upload was stopped: no parameter was written."));
  }
  // One and many have a whole sentence each, so that a translation can change more than the noun.
  // With 1 written the first is used, with 3 the second.
  const char* pattern =
      result.written == 1
          ? QALT_TRANSLATABLE("CoreText",
                              "The upload was stopped: %1 parameter was written, the last of them "
                              "%2. The drive now holds a mix of the file's values and its own.")
          : QALT_TRANSLATABLE("CoreText",
                              "The upload was stopped: %1 parameters were written, the last of "
                              "them %2. The drive now holds a mix of the file's values and its "
                              "own.");
  return FormatMessage(pattern,
                       {std::to_string(result.written), ParameterName(*result.lastWritten)});
}

CoreMessage CancelledUploadMessage(const UploadResult& result) {
  // A refused upload also stops early but leaves `cancelled` unset, so it gives an empty message
  // here.
  if (!result.cancelled) return {};
  return StoppedUploadText(result);
}

CoreMessage SkippedMessage(const UploadResult& result) {
  if (result.skipped == 0) return {};
  const char* pattern =
      result.skipped == 1
          ? QALT_TRANSLATABLE("CoreText",
                              "%1 parameter was not written: the file holds no value for it, so "
                              "the drive keeps its own.")
          : QALT_TRANSLATABLE("CoreText",
                              "%1 parameters were not written: the file holds no value for them, "
                              "so the drive keeps its own.");
  return FormatMessage(pattern, {std::to_string(result.skipped)});
}

}  // namespace qalt
