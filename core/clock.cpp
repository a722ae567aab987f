// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clock.h"

#include <thread>

namespace qalt {

// steady_clock may tick finer than microseconds; chrono makes no lossy conversion implicitly,
// hence the cast.
Clock::TimePoint SteadyClock::Now() {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

void SteadyClock::SleepUntil(TimePoint deadline) {
  std::this_thread::sleep_until(deadline);
}

}  // namespace qalt
