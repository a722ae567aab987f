// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qalt {

class DriveLink;

// What a drive says of itself when a connection begins: the value texts of Pn000 (the model
// selection) and Pn901 (the software version). Two units of one model and version look alike;
// a difference always means another drive.
struct DriveIdentity {
  std::string model;
  std::string version;

  bool operator==(const DriveIdentity&) const = default;
};

// Reads Pn000 and Pn901. Throws DriveNotRespondingError when the drive does not answer: one that
// answers the probe but not a read is not reached.
DriveIdentity ReadDriveIdentity(DriveLink& link);

}  // namespace qalt
