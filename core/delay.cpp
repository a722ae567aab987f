// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delay.h"

namespace qalt {

Delay::Delay(Clock& clock) : clock_(clock) {}

void Delay::operator()(std::uint32_t milliseconds) {
  const std::uint32_t start = clock_.TickCount();
  for (;;) {
    // Unsigned difference: a wrap of the 32-bit tick count does not break the wait.
    const std::uint32_t elapsed = clock_.TickCount() - start;
    if (elapsed > milliseconds) return;
    clock_.SleepFor(std::chrono::milliseconds{milliseconds - elapsed + 1});
  }
}

}  // namespace qalt
