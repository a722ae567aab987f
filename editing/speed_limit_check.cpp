// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/speed_limit_check.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/translatable.h"
#include "editing/parameter_rules.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Finds stored values that the stored Pn904 puts out of bounds and words a message about them.
// This table drives the search: the check of one parameter turns away any number not in it, and
// the full scan runs that check over it, so its order is also the order of the findings. The store
// is only read.
constexpr std::uint16_t kFollowingMaxSpeed[] = {304, 305, 306, 307, 308, 309,
                                                310, 311, 406, 407, 708};

}  // namespace

std::span<const std::uint16_t> ParametersFollowingMaxSpeed() {
  return kFollowingMaxSpeed;
}

std::optional<OutsideSpeedLimit> FindOutsideSpeedLimit(const ValueStore& store,
                                                       std::uint16_t number) {
  const auto* end = std::end(kFollowingMaxSpeed);
  if (std::find(std::begin(kFollowingMaxSpeed), end, number) == end) return std::nullopt;
  const std::string& maxSpeed = store.Text(kMaxSpeedParameter);
  const std::string& text = store.Text(number);
  const ParameterRule* rule = FindRule(number);
  // Both texts are tested before either is converted, so a missing value gives no finding instead
  // of a ConversionError.
  if (!rule || !IsValueText(maxSpeed) || !IsValueText(text)) return std::nullopt;
  // The limits as a refresh sets them from this Pn904, whatever the store's limits hold now.
  RuntimeLimitWords limits;
  const auto n = static_cast<std::uint16_t>(ValueTextToUnsigned(maxSpeed));
  // All three sheets are filled because the number may belong to any of them; this is a local set,
  // so the store's own limits stay as they are.
  for (const int sheet : {3, 4, 7}) limits.ApplyMaxSpeed(sheet, n);
  const std::int32_t value = rule->isSigned ? ValueTextToSigned(text)
                                            : static_cast<std::int32_t>(ValueTextToUnsigned(text));
  // The comparison is strict, so a value equal to its limit is inside: with a Max of 2000, 3000 is
  // reported and 2000 is not. A bound without a value is skipped.
  if (const auto min = RuntimeLimitValue(limits, number, LimitBound::Min); min && value < *min) {
    return OutsideSpeedLimit{number, value, LimitBound::Min, *min};
  }
  if (const auto max = RuntimeLimitValue(limits, number, LimitBound::Max); max && value > *max) {
    return OutsideSpeedLimit{number, value, LimitBound::Max, *max};
  }
  return std::nullopt;
}

std::vector<OutsideSpeedLimit> ValuesOutsideSpeedLimits(const ValueStore& store) {
  std::vector<OutsideSpeedLimit> outside;
  for (const std::uint16_t number : kFollowingMaxSpeed) {
    if (auto found = FindOutsideSpeedLimit(store, number)) outside.push_back(*found);
  }
  return outside;
}

CoreMessage OutsideSpeedLimitsMessage(const ValueStore& store,
                                      const std::vector<OutsideSpeedLimit>& outside) {
  std::vector<CoreMessage> items;
  for (const OutsideSpeedLimit& value : outside) {
    items.push_back(FormatMessage(
        value.bound == LimitBound::Max ? QALT_TRANSLATABLE("CoreText", "%1 %2 (Max %3)")
                                       : QALT_TRANSLATABLE("CoreText", "%1 %2 (Min %3)"),
        {ParameterName(value.number), std::to_string(value.value), std::to_string(value.limit)}));
  }
  CoreMessage list = items.empty() ? CoreMessage() : items.front();
  for (std::size_t i = 1; i < items.size(); ++i) {
    // Joining goes pairwise through a template, so the separator can be translated too: three
    // items become the first two joined, then that result joined with the third.
    list = FormatMessage(QALT_TRANSLATABLE("CoreText", "%1, %2"), {list, items[i]});
  }
  return FormatMessage(
      QALT_TRANSLATABLE("CoreText",
                        "With Pn904 %1, these values lie outside the limits it sets: %2."),
      {std::to_string(ValueTextToUnsigned(store.Text(kMaxSpeedParameter))), list});
}

}  // namespace qalt
