// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

#include "core/clock.h"

namespace qalt {

// Waits a number of milliseconds by the tick count, sleeping on the clock. Every exchange runs on
// the drive session's thread, so no wait has events of a window to run.
class Delay {
 public:
  explicit Delay(Clock& clock);

  // Returns once more than `milliseconds` have passed on the tick count; 0 returns as soon as the
  // tick count has moved at least once.
  void operator()(std::uint32_t milliseconds);

 private:
  Clock& clock_;
};

}  // namespace qalt
