// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "core/clock.h"
#include "protocol/tmscomm.h"

namespace qalt {

// The port name that opens the built-in simulated drive instead of a serial port.
inline constexpr std::string_view kDemoPortName = "demo";

// Opens "demo" as a simulated drive that answers at the line's real pace, tcp://HOST:PORT and
// rfc2217://HOST:PORT as a drive behind a serial device server (any other name with "://" is
// refused), and any other name as a serial port (a name such as ttyUSB0 or COM3, or a device
// path).
TMSComm::BackendFactory MakePortFactory(Clock& clock);

// Registers, on the calling thread, the Qt types the serial backends connect with. Qt registers
// them at a backend's first connection, under a lock of its own; called once before ports open
// on several threads at once, it leaves them nothing to register together.
void RegisterSerialTypes();

}  // namespace qalt
