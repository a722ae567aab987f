// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "protocol/drive_link.h"

namespace qalt::test {

// A value entered now for the drive the link talks to, written as a user's confirmed entry:
// 0 when the drive confirmed it, 1 otherwise, as the frame protocol counts.
inline std::uint8_t WriteEntered(DriveLink& link, std::uint16_t number, const std::string& text) {
  return link.WriteParameter(ConfirmedWrite::Entry(link.Connection(), number, text)).Written() ? 0
                                                                                               : 1;
}

}  // namespace qalt::test
