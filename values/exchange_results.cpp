#include "values/exchange_results.h"

namespace qalt {

// The store's own code (a friend of ValueStore): a read value is taken with the copies the
// exchange derived from it, as they are.
void MergeExchangeResults(const ValueStore& before, const ValueStore& after, ValueStore& live) {
  for (int sheet = 0; sheet < kSheetCount; ++sheet) {
    for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
      const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
      if (after.Text(number) != before.Text(number)) {
        live.MutableText(number) = after.Text(number);
        live.FromDriveFlag(number) = after.FromDriveMark(number);
        if (const auto group = ValueStore::DigitGroupIndex(number)) {
          live.DigitTexts.Groups[*group] = after.DigitTexts.Groups[*group];
        }
        if (const auto entry = ValueStore::SignedValueIndex(number)) {
          live.SignedValues[*entry] = after.SignedValues[*entry];
        }
        continue;
      }
      const bool marksChanged = after.PendingWriteMark(number) != before.PendingWriteMark(number) ||
                                after.FromDriveMark(number) != before.FromDriveMark(number);
      if (!marksChanged || live.Text(number) != after.Text(number)) continue;
      live.PendingWriteFlag(number) = after.PendingWriteMark(number);
      live.FromDriveFlag(number) = after.FromDriveMark(number);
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
