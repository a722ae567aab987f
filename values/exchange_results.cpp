#include "values/exchange_results.h"

namespace qalt {
namespace {

void TakeReadValue(std::uint16_t number, const ValueStore& after, ValueStore& live) {
  live.Text(number) = after.Text(number);
  live.FromDriveMark(number) = after.FromDriveMark(number);
  if (const auto group = ValueStore::DigitGroupIndex(number)) {
    live.DigitTexts.Groups[*group] = after.DigitTexts.Groups[*group];
  }
  if (const auto index = ValueStore::SignedValueIndex(number)) {
    live.SignedValues[*index] = after.SignedValues[*index];
  }
}

void MergeParameter(std::uint16_t number, const ValueStore& before, const ValueStore& after,
                    ValueStore& live) {
  if (after.Text(number) != before.Text(number)) {
    TakeReadValue(number, after, live);
    return;
  }
  const bool marksChanged = after.PendingWriteMark(number) != before.PendingWriteMark(number) ||
                            after.FromDriveMark(number) != before.FromDriveMark(number);
  if (!marksChanged || live.Text(number) != after.Text(number)) return;
  live.PendingWriteMark(number) = after.PendingWriteMark(number);
  live.FromDriveMark(number) = after.FromDriveMark(number);
}

}  // namespace

void MergeExchangeResults(const ValueStore& before, const ValueStore& after, ValueStore& live) {
  for (int sheet = 0; sheet < kSheetCount; ++sheet) {
    for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
      MergeParameter(static_cast<std::uint16_t>(sheet * 100 + index), before, after, live);
    }
  }
  for (int item = 0; item < kMonitorItemCount; ++item) {
    if (after.MonitorText(item) != before.MonitorText(item) ||
        after.MonitorWords[item] != before.MonitorWords[item]) {
      live.MonitorText(item) = after.MonitorText(item);
      live.MonitorWords[item] = after.MonitorWords[item];
    }
  }
  if (after.RuntimeLimits != before.RuntimeLimits) {
    live.RuntimeLimits = after.RuntimeLimits;
  }
}

}  // namespace qalt
