// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/wire_timing.h"

#include <cstdint>

namespace qalt {

int BitsPerCharacter(const LineSettings& settings) {
  // A parity other than 'N' adds one bit: 8 data bits, 'E' and 1 stop bit make 11.
  return 1 + settings.dataBits + (settings.parity == 'N' ? 0 : 1) + settings.stopBits;
}

Clock::Duration WireTime(std::size_t characters, const LineSettings& settings) {
  const auto bits = static_cast<std::int64_t>(characters) * BitsPerCharacter(settings);
  const std::int64_t baud = settings.baudRate;
  // Half the baud rate added first rounds to nearest: one 10-bit character at 9600 gives 1042, not
  // 1041.
  return Clock::Duration((bits * 1'000'000 + baud / 2) / baud);
}

std::size_t CharactersIn(Clock::Duration time, const LineSettings& settings) {
  if (time.count() <= 0) return 0;
  // Both divisions round down, so a partly sent character is not counted.
  const auto bits = time.count() * std::int64_t{settings.baudRate} / 1'000'000;
  return static_cast<std::size_t>(bits / BitsPerCharacter(settings));
}

}  // namespace qalt
