#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "core/clock.h"

namespace qalt {

// Waits a number of milliseconds by the tick count while letting pending events run. The GUI
// passes an event pump that processes window messages and blocks for at most the given time;
// headless callers pass none, and the wait simply sleeps.
class Delay {
 public:
  // Runs pending events, waiting for at most `upTo` before it returns.
  using EventPump = std::function<void(std::chrono::milliseconds upTo)>;

  explicit Delay(Clock& clock, EventPump pump = {});

  // Returns once more than `milliseconds` have passed on the tick count; 0 returns as soon as the
  // tick count has moved at least once.
  void operator()(std::uint32_t milliseconds);

 private:
  Clock& clock_;
  EventPump pump_;
};

}  // namespace qalt
