// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/drive_history.h"

#include "catalogue/sheet_fill.h"
#include "values/parameter_number.h"

namespace qalt {

// Keeps the last known text of each parameter and builds a record from it for each write.
// StartConnection clears that map and seeds it with the model and version the drive gave. Reads
// and accepted writes then update it. The cause and backup outlast a new connection until SetCause
// replaces them.
void DriveHistory::StartConnection(std::string port, DriveIdentity identity) {
  port_ = std::move(port);
  known_.clear();
  if (!identity.model.empty()) known_[kModelParameter] = identity.model;
  if (!identity.version.empty()) known_[kSoftwareVersionParameter] = identity.version;
  identity_ = std::move(identity);
}

std::string DriveHistory::LastKnown(std::uint16_t number) const {
  const auto found = known_.find(number);
  return found == known_.end() ? std::string() : found->second;
}

void DriveHistory::ParameterRead(std::uint16_t number, const std::string& valueText) {
  known_[number] = valueText;
}

void DriveHistory::ParameterWritten(std::uint16_t number, const std::string& valueText,
                                    bool accepted) {
  WriteRecord record;
  record.time = now_ ? now_() : std::string();
  record.port = port_;
  // The drive as it named itself when the connection began; without that, as last read.
  record.model = identity_.model.empty() ? LastKnown(kModelParameter) : identity_.model;
  record.version =
      identity_.version.empty() ? LastKnown(kSoftwareVersionParameter) : identity_.version;
  record.parameter = number;
  // Taken before the map is updated below, or it would equal the new value.
  record.before = LastKnown(number);
  record.after = valueText;
  record.shown = ShownValue(number, valueText);
  record.accepted = accepted;
  record.cause = cause_;
  record.backup = backup_;
  // A refused write leaves the map alone: with "10" known and "20" refused, the next record still
  // has "10" as before.
  if (accepted) known_[number] = valueText;
  if (sink_) sink_(record);
}

}  // namespace qalt
