#include "core/delay.h"

namespace qalt {

Delay::Delay(Clock& clock, EventPump pump) : clock_(clock), pump_(std::move(pump)) {}

void Delay::operator()(std::uint32_t milliseconds) {
  const std::uint32_t start = clock_.TickCount();
  for (;;) {
    // Unsigned difference: a wrap of the 32-bit tick count does not break the wait.
    const std::uint32_t elapsed = clock_.TickCount() - start;
    if (elapsed > milliseconds) return;
    const std::chrono::milliseconds rest{milliseconds - elapsed + 1};
    if (pump_) {
      pump_(rest);
    } else {
      clock_.SleepFor(rest);
    }
  }
}

}  // namespace qalt
