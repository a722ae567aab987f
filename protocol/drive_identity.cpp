// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/drive_identity.h"

#include "protocol/drive_link.h"
#include "values/parameter_number.h"

namespace qalt {

// Reads the model first, then the version; an exception from either read leaves the caller with no
// partial identity.
DriveIdentity ReadDriveIdentity(DriveLink& link) {
  DriveIdentity identity;
  identity.model = link.ReadParameter(kModelParameter);
  identity.version = link.ReadParameter(kSoftwareVersionParameter);
  return identity;
}

}  // namespace qalt
