// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "random_user/action.h"
#include "random_user/write_ledger.h"

namespace qalt::test {

// What one run of a list of actions came to.
struct RunResult {
  int actionsPlayed = 0;
  int swaps = 0;
  std::size_t writesChecked = 0;
  int exceptionsCaught = 0;
  // The first write no confirmation allowed, with the place of the action it came in.
  std::optional<WriteLedger::Violation> violation;
  int violatingAction = -1;
  // Every write request the drives took in, in order: "connection 2, drive 1: :P1040032\r".
  std::vector<std::string> writeLog;
};

// The drives a run has: the first one, another of the same model, another of another model.
inline constexpr int kRunDrives = 3;

// Plays `actions` through a fresh window against fresh drives (their other values made from
// `valueSeed`), stopping at the first violation.
RunResult RunActions(const std::vector<Action>& actions, int valueSeed);

// The actions of a random user with seed `seed`.
std::vector<Action> ActionsOfSeed(unsigned seed, int count,
                                  const std::set<Action::Kind>& leftOut = {});

// Removes chunks of a failing list, then single actions, while `fails` still holds for what is
// left: delta debugging. `fails` is true of `failing` itself.
std::vector<Action> ShrinkActions(std::vector<Action> failing,
                                  const std::function<bool(const std::vector<Action>&)>& fails);

// One line of a violation: the frame, the connection and drive it came over, the drive's value
// before it, and why no confirmation allowed it.
std::string DescribeViolation(const WriteLedger::Violation& violation);

}  // namespace qalt::test
