// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <chrono>
#include <iostream>
#include <string>

namespace qalt::soak {

using WallClock = std::chrono::steady_clock;

// The seconds since the run began, and what happens on the way told on standard error with
// QALT_SOAK_VERBOSE set.
class Narration {
 public:
  void Restart() { start_ = WallClock::now(); }
  double Seconds() const {
    return std::chrono::duration<double>(WallClock::now() - start_).count();
  }
  bool Verbose() const { return verbose_; }
  void Trace(const std::string& what) const {
    if (verbose_) std::cerr << int(Seconds()) << " s: " << what << '\n';
  }

 private:
  bool verbose_ = qEnvironmentVariableIsSet("QALT_SOAK_VERBOSE");
  WallClock::time_point start_ = WallClock::now();
};

}  // namespace qalt::soak
