// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/core_message.h"
#include "values/runtime_limits.h"
#include "values/value_store.h"

namespace qalt {

// A value that lies outside a limit that follows the maximum speed Pn904: left there when Pn904
// was lowered, since a new Pn904 changes no other value.
struct OutsideSpeedLimit {
  std::uint16_t number = 0;
  std::int32_t value = 0;
  LimitBound bound = LimitBound::Max;
  std::int32_t limit = 0;
};

// The parameters whose limits follow the maximum speed kMaxSpeedParameter (Pn304 to Pn311, Pn406,
// Pn407 and Pn708, in ascending order): with it, the values that decide what
// FindOutsideSpeedLimit finds.
std::span<const std::uint16_t> ParametersFollowingMaxSpeed();

// Whether the store's value of `number` (Pn304 to Pn311, Pn406, Pn407 or Pn708) lies outside the
// limit the store's own Pn904 sets, read as the edit check reads both. Nothing for any other
// parameter, for a value or a Pn904 that is not a number, and for a value within its limits.
std::optional<OutsideSpeedLimit> FindOutsideSpeedLimit(const ValueStore& store,
                                                       std::uint16_t number);

// Every such value of the store, in ascending order of number.
std::vector<OutsideSpeedLimit> ValuesOutsideSpeedLimits(const ValueStore& store);

// "With Pn904 2000, these values lie outside the limits it sets: Pn311 3000 (Max 2000), ...".
CoreMessage OutsideSpeedLimitsMessage(const ValueStore& store,
                                      const std::vector<OutsideSpeedLimit>& outside);

}  // namespace qalt
