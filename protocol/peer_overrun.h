// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "protocol/serial_backend.h"

namespace qalt {

// The far end sent more than the link ever takes in: characters past what a serial line carries
// while the link waits, or a Telnet subnegotiation that does not end. Nothing good can follow on
// that connection, so it is ended as a lost port, with the reason saying what came.
class PeerOverrunError : public SerialPortError {
 public:
  using SerialPortError::SerialPortError;
};

// The start of what a peer sent, to show in a message: quoted, printable ASCII as it is, any
// other byte as \xHH, and "..." after the first 32 bytes.
std::string ShownBytes(std::string_view bytes);

}  // namespace qalt
