// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/parameter_transfer.h"

#include "parameter_files/transfer_table.h"
#include "protocol/drive_link.h"
#include "protocol/serial_backend.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt {

void ReadAllParameters(DriveLink& link, ValueStore& store, const ProgressStep& step) {
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.read)) {
      // The texts go into a file: one that is not a number (a garbled reply) is refused there,
      // with its parameter named, so the read keeps the signed number rather than stop.
      store.StoreDriveText(number, link.ReadParameter(number), SignedReading::Keep);
    }
    if (row.progress && step) step(*row.progress);
  }
}

UploadResult UploadParameters(DriveLink& link, ValueStore& store,
                              const std::set<std::uint16_t>& fileNumbers,
                              const ProgressStep& step) {
  UploadResult result;
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.upload)) {
      const std::string& text = store.Text(number);
      const bool known = fileNumbers.count(number) != 0 || store.FromDriveMark(number) == 1;
      // An empty text would make a malformed frame; any other text not known to be meant for
      // this drive stays out of it.
      if (text.empty() || !known) {
        ++result.skipped;
        continue;
      }
      std::uint8_t refused = 0;
      try {
        refused = link.WriteParameter(number, text);
      } catch (const ExchangeCancelled&) {
        result.cancelled = true;
        return result;
      } catch (const SerialPortError& lost) {
        // The drive may already hold part of the file: whoever sees the loss must see that too.
        throw SerialPortError(std::string(lost.what()) + ". " + StoppedUploadText(result) +
                              " The write of " + ParameterName(number) +
                              " was under way and may have reached the drive.");
      }
      if (refused != 0) {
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

std::string RefusalMessage(const UploadResult& result) {
  if (!result.refused) return {};
  const std::string name = ParameterName(*result.refused);
  return "The drive did not confirm the write of " + name + " (value " + result.refusedText +
         "). The upload stopped there: the parameters before " + name + " were written, " + name +
         " and the ones after it were not.";
}

std::string StoppedUploadText(const UploadResult& result) {
  std::string message = "The upload was stopped: ";
  if (!result.lastWritten) return message + "no parameter was written.";
  const bool one = result.written == 1;
  return message + std::to_string(result.written) + (one ? " parameter was" : " parameters were") +
         " written, the last of them " + ParameterName(*result.lastWritten) +
         ". The drive now holds a mix of the file's values and its own.";
}

std::string CancelledUploadMessage(const UploadResult& result) {
  if (!result.cancelled) return {};
  return StoppedUploadText(result);
}

std::string SkippedMessage(const UploadResult& result) {
  if (result.skipped == 0) return {};
  const bool one = result.skipped == 1;
  return std::to_string(result.skipped) + (one ? " parameter was" : " parameters were") +
         " not written: neither the file nor a read of this drive since it was connected gave " +
         (one ? "it" : "them") + " a value, so the drive keeps its own.";
}

}  // namespace qalt
