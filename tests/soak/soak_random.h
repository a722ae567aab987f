// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>

namespace qalt::soak {

// The run's one source of chance: the drives, the user's steps and the faults draw from it in
// turn, so that a seed names a run.
class SoakRandom {
 public:
  explicit SoakRandom(unsigned seed) : generator_(seed) {}

  // 0 to n - 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator_); }
  // low to high, both included.
  int Between(int low, int high) { return low + Pick(high - low + 1); }

 private:
  std::mt19937 generator_;
};

}  // namespace qalt::soak
