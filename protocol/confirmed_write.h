// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/connection_epoch.h"

namespace qalt {

// A value the user confirmed for one parameter on the drive of one connection: the only thing
// DriveLink::WriteParameter sends. It is made where the user decided (the Enter on a cell, the
// click on Undo, the file picked for Open), with the connection current there, and carried as is
// to the exchange however late that runs; the link sends nothing when the connection it talks
// over is another by then.
class ConfirmedWrite {
 public:
  // A value entered or chosen for the parameter now, written whatever the drive holds.
  static ConfirmedWrite Entry(ConnectionEpoch decidedIn, std::uint16_t number,
                              std::string valueText) {
    return ConfirmedWrite(decidedIn, number, std::move(valueText), std::nullopt);
  }
  // A value that replays or restores an earlier one (Undo, Redo, a pending entry, a comparison's
  // chosen write, a value kept from a read): written only while the drive still holds `seen`,
  // the value the user saw it hold when deciding. The link reads the parameter first.
  static ConfirmedWrite Replay(ConnectionEpoch decidedIn, std::uint16_t number,
                               std::string valueText, std::string seen) {
    return ConfirmedWrite(decidedIn, number, std::move(valueText), std::move(seen));
  }

  ConnectionEpoch DecidedIn() const { return decidedIn_; }
  std::uint16_t Number() const { return number_; }
  const std::string& ValueText() const { return valueText_; }
  // The value the drive must hold for a replay to go out; nothing for an entry.
  const std::optional<std::string>& Seen() const { return seen_; }

 private:
  ConfirmedWrite(ConnectionEpoch decidedIn, std::uint16_t number, std::string valueText,
                 std::optional<std::string> seen)
      : decidedIn_(decidedIn),
        number_(number),
        valueText_(std::move(valueText)),
        seen_(std::move(seen)) {}

  ConnectionEpoch decidedIn_;
  std::uint16_t number_;
  std::string valueText_;
  std::optional<std::string> seen_;
};

// What became of a confirmed write.
enum class WriteOutcome {
  // The drive confirmed it, or the value is "None" and nothing was sent.
  Written,
  // The drive did not confirm it (a reply that does not, or none in time): it may or may not
  // hold the new value.
  Refused,
  // A replay found the drive holding another value than the one seen: nothing was sent.
  DriveHoldsOther,
};

struct WriteResult {
  WriteOutcome outcome = WriteOutcome::Refused;
  // For a replay, the value text the drive reported in the read before the write, as it came.
  std::string driveText;

  bool Written() const { return outcome == WriteOutcome::Written; }
};

}  // namespace qalt
