// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/connection_epoch.h"
#include "core/core_message.h"
#include "core/translatable.h"

namespace qalt {

class DriveLink;
class ValueStore;

// Called once a sheet of the TransferTable is done, with the progress position it gives; the sheet
// without a position (Pn8xx) calls nothing.
using ProgressStep = std::function<void(int position)>;

// Reads the 311 TransferTable parameters in table order, one exchange at a time, storing each
// value text in the store as the drive sent it, with its digit group; signed numbers are left as
// they were (SignedReading::Keep), so that a garbled reply is refused by FormatParameterFile,
// naming its parameter, rather than end the read. DriveNotRespondingError ends the run; the texts
// read before it stay stored. The link must be in parameter mode.
void ReadAllParameters(DriveLink& link, ValueStore& store, const ProgressStep& step);

struct UploadResult {
  std::size_t written = 0;  // writes the drive confirmed
  std::size_t notSent = 0;  // "None": the drive reported it lacks them, so nothing goes out
  std::size_t skipped = 0;  // no value in the file: the drive keeps its own
  // The write the drive did not confirm; nothing after it was sent.
  std::optional<std::uint16_t> refused;
  std::string refusedText;
  // The upload was asked to stop and did, after the exchange in flight.
  bool cancelled = false;
  // The last parameter whose write the drive confirmed.
  std::optional<std::uint16_t> lastWritten;
};

// Writes the stored value text of every parameter in the upload ranges of the TransferTable that
// the file gave (`fileNumbers`), in table order, each over the connection the user chose the file
// in (`decidedIn`), stopping at the first write the drive does not confirm. Any other parameter is
// not sent and the drive keeps its value: the user chose none for it. Each text the drive accepts
// is marked as the drive's and no longer waiting to be written. The link makes the pause of each
// write. An exchange the link refuses to start (ExchangeCancelled) ends the upload with
// `cancelled` set. A line lost midway throws SerialPortError, its text saying how far the upload
// came.
UploadResult UploadParameters(DriveLink& link, ValueStore& store,
                              const std::set<std::uint16_t>& fileNumbers, ConnectionEpoch decidedIn,
                              const ProgressStep& step);

// What the user is told after an upload that ran to its end: the drive takes some parameters only
// when it starts again.
inline constexpr std::string_view kRestartDriveMessage =
    QALT_TRANSLATABLE("CoreText", "Please restart the driver");

// What the user is told when an upload stopped at a refused write.
CoreMessage RefusalMessage(const UploadResult& result);
// What the user is told about parameters the file gave no value; empty when there were none.
CoreMessage SkippedMessage(const UploadResult& result);
// How far an upload came before it stopped, and that the drive holds a mix when it wrote any.
CoreMessage StoppedUploadText(const UploadResult& result);
// What the user is told about an upload stopped at their request: the drive holds a mix.
CoreMessage CancelledUploadMessage(const UploadResult& result);

}  // namespace qalt
