// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "core/clock.h"
#include "protocol/serial_backend.h"

namespace qalt {

// Bits one character takes on an asynchronous line: start bit, data bits, parity, stop bits.
// 10 for the drive's 8N1.
int BitsPerCharacter(const LineSettings& settings);

// How long `characters` take on the line, rounded to the microsecond as a whole so that the
// time of the nth character does not drift: 10 characters at 9600 baud take 10417 us.
Clock::Duration WireTime(std::size_t characters, const LineSettings& settings = {});

// How many whole characters the line carries in `time`: 14 in 15 ms at 9600 baud.
std::size_t CharactersIn(Clock::Duration time, const LineSettings& settings = {});

}  // namespace qalt
