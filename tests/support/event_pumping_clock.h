// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <utility>

#include "core/clock.h"

namespace qalt::test {

// The time of a manual clock, seen by the program: every sleep of the program's own (a Delay, the
// link's wait for the rest of a reply) first runs `onSleep`, as events a user caused while the
// program waited, and then jumps the manual clock to its end. The simulated drive and its port
// keep the manual clock itself, so their waits run nothing.
class EventPumpingClock final : public Clock {
 public:
  EventPumpingClock(ManualClock& time, std::function<void()> onSleep)
      : time_(time), onSleep_(std::move(onSleep)) {}

  TimePoint Now() override { return time_.Now(); }
  void SleepUntil(TimePoint deadline) override {
    onSleep_();
    time_.SleepUntil(deadline);
  }

 private:
  ManualClock& time_;
  std::function<void()> onSleep_;
};

}  // namespace qalt::test
