// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/core_message.h"

namespace qalt {

// Why a serial port did not open, as the user is told: "Cannot open port NAME: REASON". On Linux,
// when the system denied access, how to get it follows: membership of the group that owns the
// device, `ownerGroup`, or of 'dialout' where that is unknown or root.
CoreMessage PortOpenFailureMessage(std::string_view portName, std::string_view reason,
                                   bool accessDenied, std::string_view ownerGroup);

// What the file system says about this user's access to a device file.
struct DeviceAccess {
  bool denied = false;     // the file's permissions keep this user from reading and writing it
  std::string ownerGroup;  // empty where it cannot be found
};

// Nothing is known on systems without POSIX file permissions.
DeviceAccess CheckDeviceAccess(const std::string& devicePath);

}  // namespace qalt
