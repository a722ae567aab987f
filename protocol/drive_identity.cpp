// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/drive_identity.h"

#include "protocol/drive_link.h"

namespace qalt {

// Reads the two parameters one after the other; if either read throws, no half-filled identity is
// returned.
DriveIdentity ReadDriveIdentity(DriveLink& link) {
  DriveIdentity identity;
  identity.model = link.ReadParameter(0);
  identity.version = link.ReadParameter(901);
  return identity;
}

}  // namespace qalt
