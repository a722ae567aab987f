// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace qalt {

// The source of time for every wait and timeout. Injected so that tests of a timeout run in
// no time: a ManualClock jumps forward instead of sleeping.
class Clock {
 public:
  using Duration = std::chrono::microseconds;
  using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

  virtual ~Clock() = default;

  virtual TimePoint Now() = 0;
  virtual void SleepUntil(TimePoint deadline) = 0;

  void SleepFor(Duration span) { SleepUntil(Now() + span); }

  // The system's millisecond tick count: 32 bits that wrap, compared by unsigned difference.
  std::uint32_t TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
  }
};

// Real monotonic time.
class SteadyClock final : public Clock {
 public:
  TimePoint Now() override;
  void SleepUntil(TimePoint deadline) override;
};

// Time that moves only when told to, or when something sleeps on it.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimePoint start = TimePoint{}) : now_(start) {}

  TimePoint Now() override { return now_; }
  void SleepUntil(TimePoint deadline) override {
    if (deadline > now_) now_ = deadline;
  }
  void Advance(Duration span) { now_ += span; }

 private:
  TimePoint now_;
};

}  // namespace qalt
