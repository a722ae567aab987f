// SPDX-License-Identifier: GPL-3.0-or-later
#include "values/exchange_results.h"

namespace qalt {
namespace {

// Whether the live store's slot moved away from what was handed to the job: the user typed an
// entry meanwhile, or one was dropped.
bool ChangedMeanwhile(const ValueStore& before, const ValueStore& live, std::uint16_t number) {
  return live.Text(number) != before.Text(number) ||
         live.PendingWriteMark(number) != before.PendingWriteMark(number);
}

}  // namespace

// The store's own code (a friend of ValueStore): a read or written value is taken with the
// copies and marks the exchange derived from it, as they are.
void MergeExchangeResults(const ValueStore& before, const ValueStore& after, ValueStore& live) {
  for (const int sheet : ParameterSheets()) {
    for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
      const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
      const bool exchanged = after.Text(number) != before.Text(number) ||
                             after.PendingWriteEpoch(number) != before.PendingWriteEpoch(number) ||
                             after.SeenBeforeEntry(number) != before.SeenBeforeEntry(number) ||
                             after.FromDriveEpoch(number) != before.FromDriveEpoch(number);
      // An entry typed while the job ran is the user's latest word: it stays, text and mark,
      // and is written next.
      if (!exchanged || ChangedMeanwhile(before, live, number)) continue;
      live.MutableText(number) = after.Text(number);
      live.PendingWriteFlag(number) = after.PendingWriteEpoch(number);
      live.MutableSeenBefore(number) = after.SeenBeforeEntry(number);
      live.FromDriveFlag(number) = after.FromDriveEpoch(number);
      if (const auto group = live.DigitGroupIndex(number)) {
        live.DigitTexts.Groups[*group] = after.DigitTexts.Groups[*group];
      }
      if (const auto entry = live.SignedValueIndex(number)) {
        live.SignedValues[*entry] = after.SignedValues[*entry];
      }
    }
  }
  for (int item = 0; item < kMonitorItemCount; ++item) {
    if (after.MonitorText(item) != before.MonitorText(item) ||
        after.MonitorWords[item] != before.MonitorWords[item]) {
      live.MutableMonitorText(item) = after.MonitorText(item);
      live.MonitorWords[item] = after.MonitorWords[item];
    }
  }
  if (after.RuntimeLimits != before.RuntimeLimits) {
    live.RuntimeLimits = after.RuntimeLimits;
  }
}

}  // namespace qalt
