// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_user/random_run.h"

#include <random>

#include "random_user/action_player.h"
#include "random_user/user_bench.h"
#include "sim/frame_log.h"

namespace qalt::test {

// Runs action lists from start to verdict and cuts failing lists down. A run builds its own bench
// and player, so nothing carries over from one run to the next, and shrinking can replay many
// candidates independently. The bench's ledger is the judge: it is asked after each action and
// once more after the held actions are played.
RunResult RunActions(const std::vector<Action>& actions, int valueSeed) {
  RunResult result;
  UserBench bench(kRunDrives, valueSeed);
  ActionPlayer player(bench);
  bench.Start();
  for (const Action& action : actions) {
    player.Play(action);
    ++result.actionsPlayed;
    if (!bench.ledger.Violations().empty()) break;
  }
  // Held actions may still write, so the results are read only after this call. A violation that
  // first appears here is charged to the last action played.
  player.Finish();
  result.swaps = player.Swaps();
  result.exceptionsCaught = player.ExceptionsCaught();
  result.writesChecked = bench.ledger.Checked();
  if (!bench.ledger.Violations().empty()) {
    result.violation = bench.ledger.Violations().front();
    // Turns a count into an index: a violation during the fifth action gives 4.
    result.violatingAction = result.actionsPlayed - 1;
  }
  for (const WriteFrame& write : bench.Writes()) {
    result.writeLog.push_back("connection " + std::to_string(write.connection) + ", drive " +
                              std::to_string(write.drive) + ": " + VisibleFrame(write.frame) +
                              " over " + write.driveHeld);
  }
  return result;
}

// The generator starts from the seed alone, which lets a caller rebuild the list of a failing run
// instead of keeping it.
std::vector<Action> ActionsOfSeed(unsigned seed, int count, const std::set<Action::Kind>& leftOut) {
  std::mt19937 random(seed);
  return RandomActions(random, count, kRunDrives, leftOut);
}

std::vector<Action> ShrinkActions(std::vector<Action> failing,
                                  const std::function<bool(const std::vector<Action>&)>& fails) {
  std::size_t chunks = 2;
  while (failing.size() >= 2) {
    // Rounds up so the chunks cover the whole list: 10 actions in 4 chunks are cut as 3, 3, 3 and
    // 1.
    const std::size_t chunk = (failing.size() + chunks - 1) / chunks;
    bool removed = false;
    for (std::size_t start = 0; start < failing.size(); start += chunk) {
      std::vector<Action> rest(failing.begin(), failing.begin() + static_cast<long>(start));
      const std::size_t end = std::min(failing.size(), start + chunk);
      rest.insert(rest.end(), failing.begin() + static_cast<long>(end), failing.end());
      if (fails(rest)) {
        failing = std::move(rest);
        // One chunk is gone, so one fewer keeps the chunk size about the same for the next pass,
        // which starts again from the front.
        chunks = std::max<std::size_t>(chunks - 1, 2);
        removed = true;
        break;
      }
    }
    if (removed) continue;
    // Chunks of one action were all tried without success, so a finer split is impossible.
    if (chunk <= 1) break;
    chunks = std::min(chunks * 2, failing.size());
  }
  // One action at a time, from the end, until none can go.
  for (bool removed = true; removed;) {
    removed = false;
    // Going backwards keeps the indexes still to visit valid after an erase. Another pass follows
    // any removal, since an action needed before may now be dispensable.
    for (std::size_t i = failing.size(); i-- > 0;) {
      std::vector<Action> rest = failing;
      rest.erase(rest.begin() + static_cast<long>(i));
      if (fails(rest)) {
        failing = std::move(rest);
        removed = true;
      }
    }
  }
  return failing;
}

std::string DescribeViolation(const WriteLedger::Violation& violation) {
  const WriteFrame& write = violation.write;
  return VisibleFrame(write.frame) + " on connection " + std::to_string(write.connection) +
         " (drive " + std::to_string(write.drive) + ", which held " + write.driveHeld +
         "): " + violation.why;
}

}  // namespace qalt::test
